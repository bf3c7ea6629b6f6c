// The few JNI shapes the game's native entry points use, written for our desktop and test hosts.
//
// On a phone these come from the Java VM. We have no VM: a host object plays the Java side and calls
// the entry points directly, so the types only need to carry what the entry points read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using jint = int32_t;
using jboolean = uint8_t;
using jfloat = float;

constexpr jboolean JNI_FALSE = 0;
constexpr jboolean JNI_TRUE = 1;

// The holders keep JNI's own names, so entry points read exactly as they would against the real header.
// NOLINTBEGIN(bugprone-reserved-identifier)
/// Our string holder behind a jstring: modified UTF-8 text as the Java side handed it over.
struct _jstring {
    std::string utf;
};
/// Our class holder behind a jclass: the class's slash-separated name ("com/quernlink/OpMain").
struct _jclass {
    std::string name;
};

using jstring = _jstring*;
using jclass = _jclass*;
// NOLINTEND(bugprone-reserved-identifier)

/// The environment handed to an entry point. Strings and classes it creates are local references it
/// owns: they live until `DeleteLocalRef` or until the environment itself goes away.
struct JNIEnv {
    JNIEnv() = default;
    JNIEnv(const JNIEnv&) = delete;
    JNIEnv& operator=(const JNIEnv&) = delete;

    /// The text of `str` (null for a null string); `isCopy`, when given, is set to JNI_FALSE.
    const char* GetStringUTFChars(jstring str, jboolean* isCopy);
    /// Ends the use of characters returned by GetStringUTFChars (nothing to free: they are not copies).
    void ReleaseStringUTFChars(jstring str, const char* chars);
    /// A new string owned by this environment (an empty string for null).
    jstring NewStringUTF(const char* utf);
    /// A class handle for a slash-separated class name, owned by this environment.
    jclass FindClass(const char* name);
    /// Frees a string made by NewStringUTF before the environment goes away; unknown handles are ignored.
    void DeleteLocalRef(jstring str);
    /// Number of strings this environment still owns.
    size_t localStringCount() const { return strings_.size(); }

private:
    std::vector<std::unique_ptr<_jstring>> strings_;
    std::vector<std::unique_ptr<_jclass>> classes_;
};

// The game's native entry points, called by the host with JNI's names and parameter shapes. They are
// defined by the game (OpJni.cpp) and run on the engine's main thread.
extern "C" {
/// The host reports a watched rewarded video worth `coins` coins.
void Java_com_quernlink_OpMain_coinsReward(JNIEnv* env, jclass cls, jint coins);
/// The host reports a completed purchase of `productId`.
void Java_com_quernlink_OpMain_paySucc(JNIEnv* env, jclass cls, jstring productId);
/// The host reports a purchase of `productId` that did not happen, `reason` one of kPayFail*.
void Java_com_quernlink_OpMain_payFail(JNIEnv* env, jclass cls, jstring productId, jint reason);
}

namespace host {
/// Why a purchase did not happen (the `reason` of payFail).
inline constexpr jint kPayFailCancelled = 1;   ///< the player cancelled it in the store
inline constexpr jint kPayFailUnavailable = 2; ///< there is no store to buy from
} // namespace host
