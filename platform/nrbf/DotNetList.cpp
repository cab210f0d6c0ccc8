/*
 * Builds .NET generic lists inside an object graph and reads them back. Each add function first
 * puts the backing array into the graph, then hands its id to add_list(), which adds the list
 * object that points at it. read_list() goes from the list value through _items to the array,
 * checking each step before it copies the elements in use.
 */
#include "platform/nrbf/DotNetList.h"

#include <algorithm>
#include <memory>

namespace bh::nrbf::dotnet {

std::string list_type_name(std::string_view element, std::string_view library) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + ", " + std::string(library) + "]]";
}

std::string int32_list_type_name() {
    return list_type_name("System.Int32", kCoreLibrary);
}

int32_t grown_capacity(size_t n) {
    if (n == 0) return 0;
    // Doubles from 4 until n fits: for n = 9 it goes 4, 8, 16. The result fits int32_t for n up to
    // 2^30.
    size_t capacity = 4;
    while (capacity < n) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

namespace {

int32_t add_list(Graph& graph, const std::string& type_name, TypeInfo items_type, int32_t items_id,
                 size_t size, int32_t version) {
    auto layout = std::make_shared<ClassLayout>();
    // The layout's library stays empty, which marks a system class.
    layout->name = type_name;
    layout->members = {{"_items", std::move(items_type)},
                       {"_size", TypeInfo::of(PrimitiveType::Int32)},
                       {"_version", TypeInfo::of(PrimitiveType::Int32)}};
    Object list;
    list.layout = std::move(layout);
    // These must stay in the order of the members above, since values are matched to members by
    // position.
    list.values = {Value::ref(items_id), Value::int32(static_cast<int32_t>(size)), Value::int32(version)};
    return graph.add(std::move(list));
}

}  // namespace

int32_t add_int32_list(Graph& graph, std::span<const int32_t> items, int32_t version, int32_t capacity) {
    Object array;
    array.kind = ObjectKind::PrimitiveArray;
    array.element = TypeInfo::of(PrimitiveType::Int32);
    // The array is never shorter than the items: 3 items with capacity 0 give length 3, with
    // capacity 4 one spare slot. A negative capacity becomes 0 before the cast, which would
    // otherwise make it huge.
    size_t length = std::max(static_cast<size_t>(std::max(capacity, 0)), items.size());
    array.lengths = {static_cast<int32_t>(length)};
    for (size_t i = 0; i < length; ++i) array.values.push_back(Value::int32(i < items.size() ? items[i] : 0));
    int32_t array_id = graph.add(std::move(array));
    return add_list(graph, int32_list_type_name(), TypeInfo::primitive_array(PrimitiveType::Int32), array_id,
                    items.size(), version);
}

int32_t add_class_list(Graph& graph, const std::string& element, const std::string& library,
                       std::span<const int32_t> elements, int32_t version, int32_t capacity) {
    Object array;
    array.kind = ObjectKind::Array;
    array.element = TypeInfo::class_in(element, library);
    size_t length = std::max(static_cast<size_t>(std::max(capacity, 0)), elements.size());
    array.lengths = {static_cast<int32_t>(length)};
    for (size_t i = 0; i < length; ++i)
        array.values.push_back(i < elements.size() ? Value::ref(elements[i]) : Value::null());
    int32_t array_id = graph.add(std::move(array));
    // The array's elements are declared as the class itself, but _items as its array type, so
    // "Ns.Item" becomes "Ns.Item[]".
    return add_list(graph, list_type_name(element, library), TypeInfo::class_in(element + "[]", library),
                    array_id, elements.size(), version);
}

Result<ListView> read_list(const Graph& graph, const Value& list) {
    const Object* o = graph.deref(list);
    if (!o || o->kind != ObjectKind::Class) return fail("is not a list object");
    const Value* items = o->member("_items");
    const Value* size = o->member("_size");
    const Value* version = o->member("_version");
    auto as_int = [](const Value* v) -> std::optional<int64_t> {
        // The type is checked first because std::get throws when the variant holds another
        // alternative; Int32 values are stored as int64_t.
        if (!v || v->type != PrimitiveType::Int32) return std::nullopt;
        return std::get<int64_t>(v->data);
    };
    auto n = as_int(size);
    if (!items || !n) return fail("lacks the list members _items and _size (Int32)");
    const Object* array = graph.deref(*items);
    if (!array || (array->kind != ObjectKind::Array && array->kind != ObjectKind::PrimitiveArray))
        return fail("has an _items member that is not an array");
    // Keeps the end of the range copied below inside the array. A _size equal to the array's
    // length is fine: the list is full.
    if (*n < 0 || static_cast<size_t>(*n) > array->values.size())
        return fail("has _size " + std::to_string(*n) + " outside its array of " +
                    std::to_string(array->values.size()));
    ListView view;
    view.items.assign(array->values.begin(), array->values.begin() + *n);
    // A missing or mistyped _version is no failure and reads as 0.
    view.version = static_cast<int32_t>(as_int(version).value_or(0));
    view.capacity = static_cast<int32_t>(array->values.size());
    return view;
}

}  // namespace bh::nrbf::dotnet
