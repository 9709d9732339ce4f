/*
 * Builds the JSON Schemas for templates and levels from the registered component types and writes
 * them to disk. TemplateSchema joins compact pieces of JSON text, asking each component type for
 * the schema of its own fields, and Indent then lays out the result for reading. The two schemas
 * share their definitions and differ in the title, the description and one extra rule on the root.
 * WriteSchemas produces both and stops at the first file that cannot be written.
 */
#include "apps/levels/Schema.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "apps/levels/LevelTool.h"
#include "engine/data/Reflect.h"
#include "engine/data/Template.h"

namespace leveltool {

namespace {

// Compact JSON text laid out one value a line, two spaces a level; arrays of plain values
// stay on one line.
std::string Indent(const std::string& text) {
    // Works on characters and does not check the syntax, so it relies on valid JSON without spaces
    // between tokens. {"a":[1,2],"b":{}} becomes an opening brace, the line "a": [1, 2], the line
    // "b": {} and a closing brace.
    std::string out;
    int depth = 0;
    bool inString = false;
    // Uses the depth at the moment of the call, so depth is changed before it at both opening and
    // closing brackets.
    auto newline = [&] { out += "\n" + std::string(static_cast<std::size_t>(2 * depth), ' '); };
    // Whether the array opening at i holds no object or array.
    auto flat = [&](std::size_t i) {
        bool quoted = false;
        for (std::size_t k = i + 1; k < text.size(); ++k) {
            const char c = text[k];
            if (quoted) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string; brackets inside strings do not count either.
                if (c == '\\')
                    ++k;
                else if (c == '"')
                    quoted = false;
            } else if (c == '"') {
                quoted = true;
            } else if (c == '{' || c == '[') {
                return false;
            } else if (c == ']') {
                return true;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Strings are copied untouched; without this a comma or brace in a description would break
        // the line.
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                out += c;
                break;
            case '[':
                if (flat(i)) {
                    // Copy the whole flat array as it is, a space after each comma.
                    bool quoted = false;
                    // Moves the outer loop's own i. It stops on the closing bracket, and the outer
                    // loop then steps past it.
                    for (; i < text.size(); ++i) {
                        const char d = text[i];
                        out += d;
                        if (quoted) {
                            if (d == '\\')
                                out += text[++i];
                            else if (d == '"')
                                quoted = false;
                        } else if (d == '"') {
                            quoted = true;
                        } else if (d == ',') {
                            out += ' ';
                        } else if (d == ']') {
                            break;
                        }
                    }
                    break;
                }
                [[fallthrough]];
            case '{':
                out += c;
                // An empty object stays on one line as {}. An empty array has no nested value, so
                // the flat branch above has already taken it.
                if (i + 1 < text.size() && (text[i + 1] == '}' || text[i + 1] == ']')) {
                    out += text[++i];
                    break;
                }
                ++depth;
                newline();
                break;
            case '}':
            case ']':
                --depth;
                newline();
                out += c;
                break;
            case ',':
                out += c;
                newline();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
    return out + "\n";
}

}  // namespace

// Each component is checked in two steps: the first letter of its type picks a group, then the
// exact name picks the definition of its fields. "Level" and "Light" would both sit under the
// pattern "^L", and a validator skips that whole group for a type starting with another letter.
std::string TemplateSchema(bool level) {
    using eng::JsonQuote;
    const std::string vec3 = eng::SchemaOfField<eng::Vector3>();
    // Each component's fields by its type, the types grouped by their first letter so that
    // a validator looks at a few dozen cases a component, not at every type.
    std::string types, cases, defs;
    // A sorted map, so the groups come out in the same order on every run.
    std::map<char, std::string> groups;
    for (const std::string& name : eng::ComponentRegistry::Names()) {
        types += (types.empty() ? "" : ",") + JsonQuote(name);
        const eng::ComponentType* kind = eng::ComponentRegistry::FindType(name);
        // A type without a schema is already in the list of allowed names, so it is accepted in a
        // file but its own fields are not described. The test for an empty name guards name[0]
        // below.
        if (!kind || !kind->schema || name.empty()) continue;
        // Each definition brings its own leading comma, because defs is appended straight after
        // the "component" definition at the end.
        defs += "," + JsonQuote("component:" + name) + ":" + kind->schema();
        std::string& group = groups[name[0]];
        group += std::string(group.empty() ? "" : ",") +
                 R"({"if":{"properties":{"type":{"const":)" + JsonQuote(name) +
                 R"(}}},"then":{"$ref":)" + JsonQuote("#/definitions/component:" + name) + "}}";
    }
    for (const auto& [letter, group] : groups) {
        // A first character that is not a letter or digit gets a backslash, so a pattern sign is
        // taken literally. The cast is needed because isalnum is undefined for negative char
        // values.
        const bool plain = std::isalnum(static_cast<unsigned char>(letter));
        cases += std::string(cases.empty() ? "" : ",") +
                 R"({"if":{"properties":{"type":{"pattern":)" +
                 JsonQuote(std::string("^") + (plain ? "" : "\\") + letter) +
                 R"(}}},"then":{"allOf":[)" + group + "]}}";
    }
    // Refers to itself through children, so nesting of any depth is covered by one definition.
    // additionalProperties is false, which makes an editor mark a misspelt key of a node.
    const std::string node =
        R"({"type":"object","properties":{)"
        R"("name":{"type":"string","maxLength":256},)"
        R"("tag":{"type":"string","maxLength":256},)"
        R"("layer":{"type":"integer","minimum":0,"maximum":31},)"
        R"("active":{"type":"boolean"},)"
        R"("position":)" +
        vec3 + "," + R"("rotation":)" + eng::SchemaOfField<eng::Quaternion>() + "," +
        R"("scale":)" + vec3 + "," + R"("components":{"type":"array","maxItems":)" +
        std::to_string(eng::TemplateLimits::kMaxComponents) +
        R"(,"items":{"$ref":"#/definitions/component"}},)"
        R"("children":{"type":"array","items":{"$ref":"#/definitions/node"}},)"
        R"("template":{"type":"string","description":"another template's name: this node is a copy of its root"}},)"
        R"("additionalProperties":false})";
    // The enum refuses unknown type names; the cases then add the rules for the fields of the
    // known ones.
    const std::string component =
        R"({"type":"object","required":["type"],"properties":{"type":{"enum":[)" + types +
        R"(]},"enabled":{"type":"boolean"}},"allOf":[)" + cases + "]}";
    // The reference sits inside an allOf because draft-07 ignores keywords placed beside a $ref,
    // and the level rule has to hold along with it.
    std::string root = R"({"$ref":"#/definitions/node"})";
    // "contains" is met by one matching entry, so the Level component may stand anywhere in the
    // root's list, among others.
    if (level)
        root +=
            R"(,{"required":["components"],"properties":{"components":{"contains":)"
            R"({"type":"object","required":["type"],"properties":{"type":{"const":"Level"}}}}}})";
    const std::string title = level ? "Hoplane level" : "Hoplane object template";
    const std::string about =
        level ? "A level of assets/levels/: an object template whose root carries a Level "
                "component (see assets/levels/README.md). Written by hoplane-levels schema."
              : "An object template of assets/templates/ (see engine/data/Template.h). Written "
                "by hoplane-levels schema.";
    return Indent(R"({"$schema":"http://json-schema.org/draft-07/schema#","title":)" +
                  JsonQuote(title) + R"(,"description":)" + JsonQuote(about) + R"(,"allOf":[)" +
                  root + R"(],"definitions":{"node":)" + node + R"(,"component":)" + component +
                  defs + "}}");
}

int WriteSchemas(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows up when the first
    // file is written, with its path.
    std::filesystem::create_directories(dir, ec);
    // The template schema comes first, so it may already be on disk when the level schema fails.
    for (const bool level : {false, true}) {
        const std::string path = dir + (level ? "/level.schema.json" : "/template.schema.json");
        std::string why;
        if (!WriteWhole(path, TemplateSchema(level), why)) {
            err << "hoplane-levels: cannot write " << path << ": " << why << "\n";
            return 1;
        }
        out << "written: " << path << "\n";
    }
    return 0;
}

}  // namespace leveltool
