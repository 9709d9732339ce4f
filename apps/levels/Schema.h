#pragma once
// JSON Schemas of the template and level formats, made from the component types the
// game registers and the fields they reflect, for editors that check and complete files.
#include <ostream>
#include <string>

namespace leveltool {

/// The schema of an object template (level = false) or of a level: a template whose root
/// carries a Level component. Indented JSON text, the same on every run.
std::string TemplateSchema(bool level);
/// Writes dir/template.schema.json and dir/level.schema.json; 0, or 1 with one line on err.
int WriteSchemas(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace leveltool
