#pragma once
// Helpers shared by the memory caches: which types can be missing ("none"), the result type of a
// lookup, and the texts that failure messages are made of.
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Tamrook::Cache {

// Raw and shared pointers can be missing; every other type always holds a value.
template <class T> struct IsNullable : std::is_pointer<T> {};
template <class T> struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
concept Nullable = IsNullable<T>::value;

// A value or none: a pointer type is its own "none" (null); other types are wrapped in optional.
template <class V> using Maybe = std::conditional_t<Nullable<V>, V, std::optional<V>>;

// The unqualified name of a type without template arguments ("Cache2QTexture2D").
std::string ShortTypeName(const std::type_info& type);

// A value as text for messages: strings as they are, pointers by what they point at, anything
// printable through a stream as printed, and other types by their name.
template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return "null";
        }
        return std::string(std::string_view(value));
    } else if constexpr (Nullable<T>) {
        return value ? ToText(*value) : std::string("null");
    } else if constexpr (requires(std::ostream & out) { out << value; }) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return ShortTypeName(typeid(T));
    }
}

} // namespace Tamrook::Cache
