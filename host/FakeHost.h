// A recording host for tests: keeps every call, answers from a table, can be told to lack methods,
// and fires the game's two entry points on demand.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Host.h"
#include "JniShim.h"

namespace host {

/// One call that reached the host.
struct HostCall {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<HostValue> args;
    bool operator==(const HostCall& other) const = default;
};

class FakeHost : public Host {
public:
    /// A host with no calls yet, every method present and answering Void.
    FakeHost();

    /// Answers every later call of `methodName` (any class) with `answer`; unset methods answer Void.
    void setAnswer(const std::string& methodName, HostValue answer);
    /// Makes the host lack (or have again) every method named `methodName`.
    void setLacking(const std::string& methodName, bool lacking = true);
    /// Every call so far, oldest first.
    const std::vector<HostCall>& getCalls() const { return calls_; }
    /// The method names of every call so far, oldest first.
    std::vector<std::string> getMethodNames() const;
    /// Forgets the recorded calls (answers and lacking methods stay).
    void clearCalls() { calls_.clear(); }

    /// Calls the game's coinsReward entry point now, as the Java side would.
    void fireCoinsReward(jint coins);
    /// Calls the game's paySucc entry point now; null passes a null string.
    void firePaySucc(const char* productId);

    /// True for every method not marked as lacking.
    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) const override;
    /// Records the call and returns the answer set for its method (Void when none).
    HostValue callStatic(const std::string& className, const std::string& methodName,
                         const std::string& signature, const std::vector<HostValue>& args) override;

private:
    std::vector<HostCall> calls_;
    std::map<std::string, HostValue> answers_;
    std::set<std::string> lacking_;
    JNIEnv env_;
    jclass opMainClass_ = nullptr;
};

} // namespace host
