#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/sidemodes/BestScoreFile.h"
#include "game/sidemodes/flight/MissileScript.h"
#include "game/sidemodes/flight/Wing_Player.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Text.h"

/// One flight as a game: the plane waits under a prompt until the first key or tap; then missiles
/// are launched at it, more of them as time passes; two missiles that meet blow each other up; the
/// first missile to reach the plane ends the run with an explosion, then a "survived" panel, and
/// the best time is kept. Fly again reloads the screen and starts at once.
class FlightGame : public bh::Component {
  public:
    // --- authored -------------------------------------------------------------------------------
    bh::Template missilePrefab;
    bh::Template explosionPrefab;
    bh::Ref<Wing_Player> player;
    /// Shown until the run starts.
    bh::Ref<bh::GameObject> startPrompt;
    /// Shown when the explosion has played; the steering pad goes when the run ends, the clock
    /// when the panel comes.
    bh::Ref<bh::GameObject> resultPanel;
    bh::Ref<bh::GameObject> steerPad;
    bh::Ref<bh::Text> clockText;
    bh::Ref<bh::Text> resultText;
    bh::Ref<bh::Text> bestText;
    /// The plane's looping engine, started when the run starts if effect sounds are on.
    bh::Ref<bh::AudioSource> engine;
    /// Effect clips by name, played through the audio manager like every effect sound.
    std::string launchSound = "missile_launch";
    std::string explosionSound = "flight_explosion";

    /// A missile this close to the plane hits it; two missiles this close hit each other.
    float hitRadius = 0.6f;
    float missileHitRadius = 0.5f;
    /// Missiles are launched this far to the left of the plane, up to `spawnSpread` above or below.
    float spawnDistance = 13.0f;
    float spawnSpread = 6.0f;
    /// Seconds of flight before the first missile, to see the sky before the chase.
    float firstLaunch = 1.0f;
    /// One more missile may be in the air every `joinInterval` seconds, up to `maxMissiles`; a lost
    /// one is replaced no sooner than `relaunchDelay` seconds after the last launch.
    float joinInterval = 12.0f;
    int maxMissiles = 4;
    float relaunchDelay = 2.0f;
    /// Seconds the explosion plays before the result panel rises.
    float panelDelay = 0.8f;
    /// Seconds after the explosion before a key or a tap flies again.
    float againDelay = 0.8f;
    /// Where the best time is kept; empty for the data folder's.
    std::string bestPath;
    /// The best time's file: `flight_best.txt`, "best <seconds>" to the hundredth, a day at most.
    static const BestScoreFile::Format kBestFormat;
    /// Keys that start a run from the prompt (a tap anywhere does too).
    static constexpr const char* kStartKeys[] = {"a",     "w",  "s",    "d",     "left",
                                                 "right", "up", "down", "space", "return"};

    // --- state ----------------------------------------------------------------------------------
    float seconds() const { return seconds_; }
    bool started() const { return started_; }
    bool ended() const { return ended_; }
    /// Why the last best time could not be written; empty when it was (or none was due).
    const std::string& best_error() const { return best_error_; }
    std::optional<float> best() const { return best_; }
    /// The missiles in the air, oldest first.
    std::vector<MissileScript*> missiles() const;

    void awake() override;
    void start() override;
    void fixed_update() override;
    void update() override;

    /// The result panel's button: the click, then fly again.
    void again_onclick();
    /// Ends the prompt: the plane flies and the clock runs.
    void begin_run();

  private:
    bool start_pressed() const;
    void fly_again();
    void launch_missile();
    void check_missile_pairs();
    void gather_missiles(std::vector<MissileScript*>& out) const;
    void end_run(bh::Vec2 at);
    void explode(bh::GameObject& missile);
    bool effects_on() const;
    void show_result();

    std::vector<bh::Ref<MissileScript>> missiles_;
    std::vector<MissileScript*> live_;
    float seconds_ = 0;
    double shown_tenths_ = -1;  // what the clock shows, in tenths of a second
    float since_launch_ = 0;
    float since_end_ = 0;
    int launched_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool panel_shown_ = false;
    bool new_best_ = false;
    std::optional<float> best_;
    std::string best_error_;
    /// Set by fly again for the screen it loads, which then starts without the prompt.
    static inline bool start_at_once_ = false;
};
