#include "platform/render/SvgSize.h"

#include <charconv>
#include <cstddef>

namespace bh {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// The text of the root element's start tag, after "<svg", up to its '>'; empty if there is none.
std::string_view root_tag(std::string_view s) {
    size_t at = 0;
    while ((at = s.find('<', at)) != std::string_view::npos) {
        std::string_view rest = s.substr(at);
        if (rest.starts_with("<!--")) {
            size_t end = s.find("-->", at);
            if (end == std::string_view::npos) return {};
            at = end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            at = s.find('>', at);
            if (at == std::string_view::npos) return {};
        } else if (rest.starts_with("<svg") && rest.size() > 4 &&
                   (is_space(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
            size_t end = rest.find('>');
            return end == std::string_view::npos ? std::string_view{} : rest.substr(4, end - 4);
        } else {
            return {};  // some other root: not a picture we can size from its header
        }
    }
    return {};
}

// The value of attribute `name` in a start tag, or nullopt if absent.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && is_space(tag[i])) ++i;
        size_t key = i;
        while (i < tag.size() && !is_space(tag[i]) && tag[i] != '=') ++i;
        std::string_view k = tag.substr(key, i - key);
        while (i < tag.size() && is_space(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') {
            if (k.empty()) ++i;
            continue;
        }
        ++i;
        while (i < tag.size() && is_space(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;  // malformed
        char quote = tag[i++];
        size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        if (k == name) return tag.substr(i, end - i);
        i = end + 1;
    }
    return std::nullopt;
}

// A whole positive number of pixels ("64" or "64px"); anything else is for the full parser.
std::optional<int> whole_pixels(std::string_view v) {
    v = trim(v);
    if (v.ends_with("px")) v.remove_suffix(2);
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n <= 0) return std::nullopt;
    return n;
}

// The width and height of a viewBox "min-x min-y width height", when both are whole numbers.
std::optional<PixelSize> view_box_size(std::string_view v) {
    int parts[4] = {};
    const char* p = v.data();
    const char* end = v.data() + v.size();
    for (int& part : parts) {
        while (p < end && (is_space(*p) || *p == ',')) ++p;
        auto [next, ec] = std::from_chars(p, end, part);
        if (ec != std::errc()) return std::nullopt;
        p = next;
        if (p < end && *p == '.') return std::nullopt;  // a fraction: leave it to the parser
    }
    while (p < end && is_space(*p)) ++p;
    if (p != end || parts[2] <= 0 || parts[3] <= 0) return std::nullopt;
    return PixelSize{parts[2], parts[3]};
}

}  // namespace

std::optional<PixelSize> svg_declared_size(std::string_view svg) {
    std::string_view tag = root_tag(svg);
    if (tag.empty()) return std::nullopt;
    auto width = attribute(tag, "width"), height = attribute(tag, "height");
    std::optional<PixelSize> box;
    if (!width || !height) {
        auto vb = attribute(tag, "viewBox");
        if (!vb || !(box = view_box_size(*vb))) return std::nullopt;
    }
    std::optional<int> w = width ? whole_pixels(*width) : box->w;
    std::optional<int> h = height ? whole_pixels(*height) : box->h;
    if (!w || !h) return std::nullopt;
    return PixelSize{*w, *h};
}

}  // namespace bh
