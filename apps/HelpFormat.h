#pragma once
// The tools' --help layout: CLI11's, with the descriptions wrapped to 80 columns.
#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>
#include <string>

namespace helpformat {

/// Breaks each line of text into lines of at most width characters at its spaces (a
/// longer word keeps a line of its own).
inline std::string Wrap(const std::string& text, std::size_t width) {
    std::string out;
    std::istringstream lines(text);
    bool first = true;
    for (std::string given; std::getline(lines, given); first = false) {
        if (!first) out += "\n";
        std::string line, word;
        std::istringstream words(given);
        while (words >> word) {
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        out += line;
    }
    return out;
}

class Formatter : public CLI::Formatter {
public:
    static constexpr std::size_t kWidth = 80;
    Formatter() { column_width(28); }
    std::string make_option_desc(const CLI::Option* opt) const override {
        return Wrap(opt->get_description(), kWidth - get_column_width());
    }
    std::string make_description(const CLI::App* app) const override {
        const std::string d = app->get_description();
        return d.empty() ? "" : Wrap(d, kWidth) + "\n";
    }
    std::string make_subcommand(const CLI::App* sub) const override {
        std::stringstream out;
        CLI::detail::format_help(out, sub->get_display_name(true),
                                 Wrap(sub->get_description(), kWidth - get_column_width()),
                                 get_column_width());
        return out.str();
    }
};

/// Gives the app (and the subcommands it makes afterwards) the wrapped layout and the
/// help option.
inline void Use(CLI::App& app) {
    app.formatter(std::make_shared<Formatter>());
    app.set_help_flag("-h,--help", "print this help and exit");
}

}  // namespace helpformat
