/*
 * Converts JSON values into typed fields and words the complaints when a value does not fit. The
 * readers share one contract: true means the output was written, false means it was left as it
 * was, so a field keeps its default. A reader may leave a reason in ctx.why, which Refused puts
 * into its log line and then clears. ReadContext also carries the place in the data, and the
 * optional list that collects node references instead of resolving them here.
 */
#include "engine/data/Reflect.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/NearestName.h"
#include "engine/data/Template.h"

namespace eng {

// With where "door", field "size" and index 2 this gives "door.size[2]". A negative index means
// the value is not an array element.
std::string ReadContext::Location() const {
    std::string loc = where;
    if (field) {
        if (!loc.empty()) loc += '.';
        loc += field;
    }
    if (index >= 0) loc += "[" + std::to_string(index) + "]";
    return loc;
}

void ReadContext::Error(std::string_view what) const {
    std::string line = file.empty() ? std::string("<data>") : file;
    if (std::string loc = Location(); !loc.empty()) line += ": " + loc;
    line += ": ";
    line += what;
    Log::Error(line);
}

// Builds a line such as "bad value, <kept> (got <value>: not a finite float)", with the value
// shortened by Brief.
void ReadContext::Refused(const Json& value, std::string_view kept) {
    std::string line = "bad value, ";
    line += kept;
    line += " (got " + value.Brief();
    if (!why.empty()) line += ": " + why;
    line += ")";
    // Without this the reason would reappear in the next refusal that sets none of its own.
    why.clear();
    Error(line);
}

namespace {
bool Finite(double d) {
    return std::isfinite(d);
}

constexpr const char* kNotFloat = "not a finite float";

// A number that is finite once it is a float: 1e39 is a finite double and an infinite float.
bool ReadFloat(const Json& j, float& out, ReadContext& ctx) {
    if (!j.IsNumber()) return false;
    if (!j.IsFloat()) {
        ctx.why = kNotFloat;
        return false;
    }
    out = j.AsFloat();
    return true;
}

// The caller must keep maxCount within 4, the size of the local buffer, and give out room for that
// many. Elements are collected locally first, so a bad third number does not leave two already
// written.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t& got, ReadContext& ctx) {
    if (!j.IsArray() || j.Size() < minCount || j.Size() > maxCount) return false;
    float v[4];
    for (std::size_t i = 0; i < j.Size(); ++i)
        if (!ReadFloat(j.At(i), v[i], ctx)) return false;
    for (std::size_t i = 0; i < j.Size(); ++i) out[i] = v[i];
    got = j.Size();
    return true;
}

// Vectors are coordinates, sizes or directions: none belongs beyond the world bound.
bool InWorld(const float* v, std::size_t n, ReadContext& ctx) {
    // A value exactly on the bound passes; the negated test refuses NaN too.
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= kWorldBound)) {
            ctx.why = "beyond the world bound of 100000";
            return false;
        }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadValue(const Json& j, bool& out, ReadContext&) {
    if (!j.IsBool()) return false;
    out = j.AsBool();
    return true;
}

bool ReadValue(const Json& j, int& out, ReadContext&) {
    if (!j.IsNumber()) return false;
    double d = j.AsDouble();
    // Accepts 3.0 but refuses 3.5. The range is tested before the cast because converting an
    // out-of-range double to int is undefined behaviour.
    if (!Finite(d) || d < -2147483648.0 || d > 2147483647.0 || d != std::floor(d)) return false;
    out = static_cast<int>(d);
    return true;
}

bool ReadValue(const Json& j, float& out, ReadContext& ctx) {
    return ReadFloat(j, out, ctx);
}

// No float test here: 1e39 is accepted, unlike in the float reader.
bool ReadValue(const Json& j, double& out, ReadContext&) {
    if (!j.IsNumber() || !Finite(j.AsDouble())) return false;
    out = j.AsDouble();
    return true;
}

bool ReadValue(const Json& j, std::string& out, ReadContext&) {
    if (!j.IsString()) return false;
    out = j.AsString();
    return true;
}

bool ReadValue(const Json& j, Vector2& out, ReadContext& ctx) {
    float v[2];
    std::size_t n;
    if (!ReadFloats(j, v, 2, 2, n, ctx) || !InWorld(v, 2, ctx)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadValue(const Json& j, Vector3& out, ReadContext& ctx) {
    float v[3];
    std::size_t n;
    if (!ReadFloats(j, v, 3, 3, n, ctx) || !InWorld(v, 3, ctx)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Three numbers are taken as Euler angles, four as the quaternion's own components. With three,
// v[3] stays unset and is not read.
bool ReadValue(const Json& j, Quaternion& out, ReadContext& ctx) {
    float v[4];
    std::size_t n;
    if (!ReadFloats(j, v, 3, 4, n, ctx)) return false;
    if (n == 4) {
        // Squares are summed in double because a component of 1e30 would overflow a float when
        // squared.
        const double norm = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] +
                                      double(v[2]) * v[2] + double(v[3]) * v[3]);
        // A length this close to zero gives no usable direction to normalize.
        if (!(norm > 1e-6)) {
            ctx.why = "not a rotation";
            return false;
        }
        for (float& c : v) c = static_cast<float>(c / norm);
    }
    out = n == 3 ? Quaternion::Euler(v[0], v[1], v[2])
                 : Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
    return true;
}

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of three or four numbers; alpha is 1 when left out.
// Array components are not limited to 0..1.
bool ReadValue(const Json& j, Color& out, ReadContext& ctx) {
    if (j.IsString()) {
        std::string s = j.AsString();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        // Each pass takes two digits after the '#', and c[i / 2] is their channel. "#ff8000" gives
        // 255/255 = 1, 128/255 = about 0.502 and 0.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    std::size_t n;
    if (!ReadFloats(j, v, 3, 4, n, ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadValue(const Json& j, TemplateRef& out, ReadContext& ctx) {
    // Null clears the reference and counts as success. IsNull is also true for a missing value.
    if (j.IsNull()) {
        out = {};
        return true;
    }
    if (!j.IsString()) return false;
    std::string name = j.AsString();
    // Loaded before out is touched, so a failed load keeps the previous name and template
    // together.
    auto t = Templates::Load(name);
    if (!t) {
        ctx.Error("template not found: " + name);
        return false;
    }
    out.name = std::move(name);
    out.tmpl = std::move(t);
    return true;
}

// Splits "#Body/Arm:Light" at the first colon into path "Body/Arm" and type "Light"; without a
// colon the type is empty. A lone "#" is valid and gives an empty path. Both views point into the
// JSON document and must not outlive it.
bool ReadNodeRef(const Json& j, std::string_view& path, std::string_view& typeName, ReadContext&) {
    if (!j.IsString()) return false;
    std::string_view s = j.AsStringView();
    if (s.empty() || s[0] != '#') return false;
    s.remove_prefix(1);
    const std::size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        typeName = s.substr(colon + 1);
        s = s.substr(0, colon);
    } else {
        typeName = {};
    }
    path = s;
    return true;
}

// Copies both parts, so the results stay valid after the document is gone.
bool ReadNodeRef(const Json& j, std::string& path, std::string& typeName, ReadContext& ctx) {
    std::string_view p, t;
    if (!ReadNodeRef(j, p, t, ctx)) return false;
    path = std::string(p);
    typeName = std::string(t);
    return true;
}

// The caller fills in the rest of fixup; the path and type name are set here on the by-value copy.
// The syntax is checked first, so the message about templates appears just for well-formed
// references.
bool AddNodeFixup(const Json& j, NodeFixup fixup, ReadContext& ctx) {
    if (!ReadNodeRef(j, fixup.path, fixup.typeName, ctx)) return false;
    if (!ctx.fixups) {
        ctx.Error("node references only work inside templates");
        return false;
    }
    ctx.fixups->push_back(fixup);
    return true;
}

// Accepts an index or an exact, case-sensitive name, whose position in names is the value. With
// null names any int passes and strings are refused.
bool ReadEnum(const Json& j, int& out, const char* const* names, int count, ReadContext& ctx) {
    if (j.IsNumber()) {
        int v;
        // A throwaway context, so nothing the int reader records ends up in ctx.
        ReadContext quiet;
        if (ReadValue(j, v, quiet) && (!names || (v >= 0 && v < count))) {
            out = v;
            return true;
        }
    } else if (j.IsString() && names) {
        std::string s = j.AsString();
        for (int i = 0; i < count; ++i)
            if (s == names[i]) {
                out = i;
                return true;
            }
    }
    if (names && count > 0) {
        // The refusal names what the field takes, and the value a slip most likely meant.
        std::vector<std::string_view> known(names, names + count);
        std::string valid;
        for (std::string_view n : known) valid += (valid.empty() ? "" : ", ") + std::string(n);
        // For the names a, b, c the reason reads "one of a, b, c or 0..2", followed by whatever
        // DidYouMean adds. A value that is not a string is passed to it as "".
        ctx.why = "one of " + valid + " or 0.." + std::to_string(count - 1) +
                  DidYouMean(j.AsStringView(), known);
    }
    return false;
}

std::string UnknownKeyHint(std::string_view key, const std::vector<std::string_view>& known) {
    return DidYouMean(key, known);
}

std::string JsonQuote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would wrongly pass the
        // control-character test below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace eng
