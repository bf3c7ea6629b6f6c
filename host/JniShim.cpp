/*
 * Keeps the strings and classes it hands out in vectors of unique_ptr, so a handle stays valid
 * while the vectors grow.
 */
#include "JniShim.h"

#include <algorithm>

const char* JNIEnv::GetStringUTFChars(jstring str, jboolean* isCopy) {
    if (isCopy) *isCopy = JNI_FALSE;
    return str ? str->utf.c_str() : nullptr;
}

void JNIEnv::ReleaseStringUTFChars(jstring, const char*) {}

jstring JNIEnv::NewStringUTF(const char* utf) {
    strings_.push_back(std::make_unique<_jstring>(_jstring{utf ? utf : ""}));
    return strings_.back().get();
}

jclass JNIEnv::FindClass(const char* name) {
    std::string wanted = name ? name : "";
    // A name seen before returns its first handle, so repeated lookups add nothing to classes_.
    for (const auto& c : classes_)
        if (c->name == wanted) return c.get();
    classes_.push_back(std::make_unique<_jclass>(_jclass{wanted}));
    return classes_.back().get();
}

void JNIEnv::DeleteLocalRef(jstring str) {
    auto it = std::find_if(strings_.begin(), strings_.end(), [str](const auto& s) { return s.get() == str; });
    if (it != strings_.end()) strings_.erase(it);
}
