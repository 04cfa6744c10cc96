// A JNIEnv over plain arrays, enough for the natives' array handling. Like a
// VM it refuses a region outside an array with a pending exception, and it
// hands out element copies of the array's exact size, so a native that reads
// past the Java length is caught.
#pragma once
#include <jni.h>

#include <cstdint>
#include <memory>
#include <vector>

struct FakeArray {
  size_t elementSize;
  std::vector<uint8_t> bytes;       // primitive elements
  std::vector<FakeArray*> objects;  // object elements
  size_t Length() const { return elementSize ? bytes.size() / elementSize : objects.size(); }
};

// One at a time: the arrays the VM makes go to the latest.
class FakeJni {
 public:
  FakeJni();
  ~FakeJni();
  FakeJni(const FakeJni&) = delete;
  FakeJni& operator=(const FakeJni&) = delete;
  JNIEnv* env() { return &env_; }

  // Arrays live as long as this object.
  jarray Primitive(size_t elementSize, std::vector<uint8_t> bytes);
  jobjectArray Objects(std::vector<FakeArray*> elements);
  // While set, the VM has no memory to hand out element copies: they come
  // back null with an exception pending.
  void RefuseElements(bool refuse);

 private:
  JNINativeInterface_ table_{};
  JNIEnv env_{};
  std::vector<std::unique_ptr<FakeArray>> arrays_;
};
