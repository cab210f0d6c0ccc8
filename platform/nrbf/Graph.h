#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

/// An in-memory model of a binary-formatted object graph: classes with named, typed members,
/// strings, primitive arrays and object arrays, linked by object ids. The reader builds it from
/// bytes, the writer turns it back into bytes, and the game maps its own records to and from it.
namespace bh::nrbf {

/// Primitive type codes as the format numbers them.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// How a member or an array element is declared.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Shape of a BinaryArray record.
enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The declared type of one member or of an array's elements.
struct TypeInfo {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  ///< Primitive and PrimitiveArray only
    std::string class_name;                         ///< SystemClass and Class only
    std::string library;                            ///< Class only: the library's full name

    bool operator==(const TypeInfo&) const = default;
    static TypeInfo of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo system_class(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
    }
    static TypeInfo class_in(std::string name, std::string lib) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(lib)};
    }
    static TypeInfo primitive_array(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
};

struct Member {
    std::string name;
    TypeInfo type;
    bool operator==(const Member&) const = default;
};

/// A class's name, library and member list; shared by every object of that class.
struct ClassLayout {
    std::string name;
    std::string library;  ///< empty for system classes (those of the runtime's core library)
    std::vector<Member> members;
    bool has_types = true;  ///< false when the record carried member names only
    bool operator==(const ClassLayout&) const = default;

    /// Index of the member called name, or -1.
    int find(std::string_view member) const;
    /// The name without its namespace prefix ("Ns.Item" -> "Item").
    std::string_view short_name() const;
};

/// A reference to another object of the graph by its id.
struct Ref {
    int32_t id = 0;
    bool operator==(const Ref&) const = default;
};

/// One member or element value: null, a primitive, or a reference.
/// Signed integers (and TimeSpan) live in int64_t, unsigned ones (and DateTime) in uint64_t,
/// Single and Double in double, Char and Decimal as their UTF-8 / decimal text.
struct Value {
    PrimitiveType type = PrimitiveType::Null;
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Ref> data;

    static Value null() { return {}; }
    static Value ref(int32_t id) { return {PrimitiveType::Null, Ref{id}}; }
    static Value boolean(bool b) { return {PrimitiveType::Boolean, b}; }
    static Value int32(int32_t v) { return {PrimitiveType::Int32, int64_t{v}}; }
    static Value float64(double v) { return {PrimitiveType::Double, v}; }

    bool is_null() const { return std::holds_alternative<std::monostate>(data); }
    bool is_ref() const { return std::holds_alternative<Ref>(data); }
    bool is_primitive() const { return !is_null() && !is_ref(); }
    int32_t ref_id() const { return is_ref() ? std::get<Ref>(data).id : 0; }
    bool operator==(const Value&) const = default;
};

enum class ObjectKind : uint8_t { Class, String, PrimitiveArray, Array };

struct Object {
    ObjectKind kind = ObjectKind::Class;
    std::shared_ptr<const ClassLayout> layout;  ///< Class only
    std::string text;                           ///< String only
    TypeInfo element;                           ///< arrays: the element type
    ArrayShape shape = ArrayShape::Single;      ///< arrays
    std::vector<int32_t> lengths;               ///< arrays: one length per dimension
    std::vector<int32_t> lower_bounds;          ///< arrays of an offset shape
    std::vector<Value> values;                  ///< members in layout order, or elements

    /// The value of the named member of a class object, or nullptr.
    const Value* member(std::string_view name) const;
};

/// A whole object graph: its objects by id and which one is the root.
struct Graph {
    int32_t root = 0;
    std::map<int32_t, Object> objects;

    const Object* find(int32_t id) const;
    const Object* root_object() const { return find(root); }
    /// The object a value refers to, or nullptr for nulls, primitives and dangling ids.
    const Object* deref(const Value& v) const { return v.is_ref() ? find(v.ref_id()) : nullptr; }
    /// Adds an object under the next unused positive id and returns that id.
    int32_t add(Object object);
};

}  // namespace bh::nrbf
