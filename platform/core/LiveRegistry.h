#pragma once
#include <algorithm>
#include <mutex>
#include <vector>

namespace bh {

/// The live objects of one type, for services that offer a process-wide current one (the newest
/// still alive). Each object adds itself when made and removes itself when destroyed.
template <class T>
class LiveRegistry {
  public:
    static void add(T* object) {
        std::lock_guard lock(mutex());
        objects().push_back(object);
    }
    static void remove(T* object) {
        std::lock_guard lock(mutex());
        auto& v = objects();
        v.erase(std::remove(v.begin(), v.end(), object), v.end());
    }
    /// The newest live object, or null.
    static T* newest() {
        std::lock_guard lock(mutex());
        return objects().empty() ? nullptr : objects().back();
    }

  private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<T*>& objects() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace bh
