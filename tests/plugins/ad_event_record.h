// What a simulated ad network raised, and on which thread: the network tests
// subscribe a record to every event and compare the names (with their
// arguments, "result:Finished") and the threads they ran on.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/ads/ad_show_options.h"

namespace ad_test {

// What a network raised, and on which thread (handlers run on its worker).
class EventRecord {
  public:
    auto Note(std::string name) {
        return [this, name](auto&&... args) {
            std::string text = name;
            ((text += ":" + Describe(args)), ...);
            std::lock_guard lock(mutex_);
            names_.push_back(text);
            threads_.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> names() const {
        std::lock_guard lock(mutex_);
        return names_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    static std::string Describe(const std::string& s) { return s; }
    static std::string Describe(plugins::AdShowResult r) {
        switch (r) {
            case plugins::AdShowResult::Failed:
                return "Failed";
            case plugins::AdShowResult::Skipped:
                return "Skipped";
            case plugins::AdShowResult::Finished:
                return "Finished";
        }
        return "?";
    }

    mutable std::mutex mutex_;
    std::vector<std::string> names_;
    std::vector<std::thread::id> threads_;
};

using Names = std::vector<std::string>;

}  // namespace ad_test
