/*
 * Stands in for the Java side in tests: callStatic stores each call and looks its answer up by
 * method name alone, ignoring class and signature.
 */
#include "FakeHost.h"

namespace host {

FakeHost::FakeHost() {
    opMainClass_ = env_.FindClass(kOpMainClass);
}

void FakeHost::setAnswer(const std::string& methodName, HostValue answer) {
    answers_[methodName] = std::move(answer);
}

void FakeHost::setLacking(const std::string& methodName, bool lacking) {
    if (lacking)
        lacking_.insert(methodName);
    else
        lacking_.erase(methodName);
}

std::vector<std::string> FakeHost::getMethodNames() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const HostCall& c : calls_) names.push_back(c.methodName);
    return names;
}

void FakeHost::fireCoinsReward(jint coins) {
    Java_com_quernlink_OpMain_coinsReward(&env_, opMainClass_, coins);
}

void FakeHost::firePaySucc(const char* productId) {
    jstring id = productId ? env_.NewStringUTF(productId) : nullptr;
    Java_com_quernlink_OpMain_paySucc(&env_, opMainClass_, id);
    if (id) env_.DeleteLocalRef(id);
}

// Only the name counts. Through host::callStatic a lacking method is turned away here first, so it
// is never recorded.
bool FakeHost::hasMethod(const std::string&, const std::string& methodName, const std::string&) const {
    return lacking_.count(methodName) == 0;
}

HostValue FakeHost::callStatic(const std::string& className, const std::string& methodName,
                               const std::string& signature, const std::vector<HostValue>& args) {
    // The call is recorded before the lookup, so one with no answer set is kept too.
    calls_.push_back({className, methodName, signature, args});
    auto it = answers_.find(methodName);
    return it == answers_.end() ? HostValue{} : it->second;
}

} // namespace host
