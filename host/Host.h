// The host application as the game sees it: static methods found by class, name and JNI signature.
//
// On a phone this is FindClass / GetStaticMethodID / CallStatic*Method against the Java side. Here any
// object implementing `Host` answers, and the game reaches it only through `host::callStatic` and
// `host::callStaticBoolean`, which hold the rule the game relies on: a method the host lacks (or no
// host at all) makes the call do nothing and a query yield false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// The host's Java class of the game's calls.
inline constexpr const char* kOpMainClass = "com/quernlink/OpMain";
/// The host's Java class of named analytics events.
inline constexpr const char* kUmengEventClass = "com/common/utils/UmengEvent";

/// One argument or result of a host method: nothing (a "V" result), a boolean, an int, a float or a
/// string.
struct HostValue {
    enum class Type { Void, Bool, Int, Float, String };

    Type type = Type::Void;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;

    /// A boolean value ("Z").
    static HostValue fromBool(bool v);
    /// A 32-bit int value ("I").
    static HostValue fromInt(int32_t v);
    /// A float value ("F").
    static HostValue fromFloat(float v);
    /// A string value ("Ljava/lang/String;"); null becomes the empty string.
    static HostValue fromString(const char* v);
    /// A string value ("Ljava/lang/String;").
    static HostValue fromString(std::string v);

    /// True for "no value" (the result of a "V" method or of a call that did nothing).
    bool isVoid() const { return type == Type::Void; }
    bool operator==(const HostValue& other) const = default;
};

/// The other side of the bridge: the Java application on a phone, the desktop host or a test fake.
class Host {
public:
    virtual ~Host() = default;
    /// True when the host has static method `methodName` with JNI `signature` in class `className`
    /// (slash-separated, e.g. "com/quernlink/OpMain").
    virtual bool hasMethod(const std::string& className, const std::string& methodName,
                           const std::string& signature) const = 0;
    /// Calls a static method the host has; returns its result (Void for a "V" method).
    virtual HostValue callStatic(const std::string& className, const std::string& methodName,
                                 const std::string& signature, const std::vector<HostValue>& args) = 0;
};

/// Makes `h` the host every bridge call goes to (null: no host). Not owned.
void setHost(Host* h);
/// The current host, or null.
Host* getHost();

/// Calls a static host method; Void when there is no host or it lacks the method.
HostValue callStatic(const char* className, const char* methodName, const char* signature,
                     const std::vector<HostValue>& args = {});
/// Calls a static host method answering "Z"; false when there is no host, it lacks the method or the
/// answer is not a boolean.
bool callStaticBoolean(const char* className, const char* methodName, const char* signature,
                       const std::vector<HostValue>& args = {});

} // namespace host
