/*
 * Lookups in the object graph and the choice of new ids. Object::member() goes through the layout
 * to find a value's index, and a miss is reported as nullptr or -1.
 */
#include "platform/nrbf/Graph.h"

#include <algorithm>

namespace bh::nrbf {

int ClassLayout::find(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return static_cast<int>(i);
    return -1;
}

std::string_view ClassLayout::short_name() const {
    std::string_view n = name;
    // Generic arguments may hold dots of their own; only the part before them names the class.
    size_t end = n.find('[');
    // "A.B`1[[C.D, E]]" yields "B`1[[C.D, E]]": the generic arguments are skipped in the search
    // but kept in the result.
    size_t dot = n.substr(0, end).rfind('.');
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
}

const Value* Object::member(std::string_view name) const {
    if (kind != ObjectKind::Class || !layout) return nullptr;
    int i = layout->find(name);
    // An object still being filled has fewer values than its layout has members.
    return i < 0 || static_cast<size_t>(i) >= values.size() ? nullptr : &values[static_cast<size_t>(i)];
}

const Object* Graph::find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

int32_t Graph::add(Object object) {
    // The map is ordered, so its last key is the highest: ids 3 and 7 give 8. Gaps are not reused.
    int32_t id = objects.empty() ? 1 : std::max(1, objects.rbegin()->first + 1);
    objects.emplace(id, std::move(object));
    return id;
}

}  // namespace bh::nrbf
