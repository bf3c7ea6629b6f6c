/*
 * Routes the game's calls to the one host in gHost, asking hasMethod before each call so that no
 * host or a lacking method gives Void.
 */
#include "Host.h"

#include <utility>

namespace host {

namespace {
Host* gHost = nullptr;
} // namespace

// Only the field that matches type is set; the others keep their defaults, so operator== is not
// upset by stale fields.
HostValue HostValue::fromBool(bool v) {
    HostValue h;
    h.type = Type::Bool;
    h.boolValue = v;
    return h;
}

HostValue HostValue::fromInt(int32_t v) {
    HostValue h;
    h.type = Type::Int;
    h.intValue = v;
    return h;
}

HostValue HostValue::fromFloat(float v) {
    HostValue h;
    h.type = Type::Float;
    h.floatValue = v;
    return h;
}

HostValue HostValue::fromString(const char* v) {
    return fromString(std::string(v ? v : ""));
}

HostValue HostValue::fromString(std::string v) {
    HostValue h;
    h.type = Type::String;
    h.stringValue = std::move(v);
    return h;
}

void setHost(Host* h) {
    gHost = h;
}

Host* getHost() {
    return gHost;
}

HostValue callStatic(const char* className, const char* methodName, const char* signature,
                     const std::vector<HostValue>& args) {
    // The null checks must come first: the host takes std::string, which must not be built from a
    // null pointer.
    if (!gHost || !className || !methodName || !signature) return {};
    // Looked up on every call, as GetStaticMethodID would be: a host may gain or lose methods.
    if (!gHost->hasMethod(className, methodName, signature)) return {};
    return gHost->callStatic(className, methodName, signature, args);
}

bool callStaticBoolean(const char* className, const char* methodName, const char* signature,
                       const std::vector<HostValue>& args) {
    HostValue answer = callStatic(className, methodName, signature, args);
    // The type is checked too, so an Int answer of 1 counts as false.
    return answer.type == HostValue::Type::Bool && answer.boolValue;
}

} // namespace host
