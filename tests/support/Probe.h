/*
 * Records the engine callbacks that components receive as lines of text in a journal, so a test
 * can compare their order across several objects. Each probe keeps a bare pointer to the journal,
 * which must therefore outlive the last callback, on_destroy included.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace testing_support {

/// A shared journal that test components write their callbacks into.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    void clear() { lines.clear(); }
};

/// Writes "<label>.<callback>" for every engine callback it gets.
class Probe : public bh::Component {
  public:
    // With log_frames false the update and fixed_update lines are left out, so the journal holds
    // only life cycle, pause and quit lines however many frames run.
    Probe(Journal& j, std::string label, bool log_frames = true)
        : j_(&j), label_(std::move(label)), frames_(log_frames) {}
    void awake() override { j_->add(label_ + ".awake"); }
    void start() override { j_->add(label_ + ".start"); }
    void on_enable() override { j_->add(label_ + ".enable"); }
    void on_disable() override { j_->add(label_ + ".disable"); }
    void update() override {
        if (frames_) j_->add(label_ + ".update");
    }
    void fixed_update() override {
        if (frames_) j_->add(label_ + ".fixed");
    }
    void on_application_pause(bool p) override { j_->add(label_ + (p ? ".pause" : ".resume")); }
    void on_application_quit() override { j_->add(label_ + ".quit"); }
    void on_destroy() override { j_->add(label_ + ".destroy"); }

  private:
    Journal* j_;
    std::string label_;
    bool frames_;
};

}  // namespace testing_support
