// DailyRewardCalendar: a calendar of N days of rewards, one claim per calendar
// day.
//
// The game sets it up (Config): how many days a round has, the data file of
// the rewards (one record per day: a unit name and an amount) and the words
// its display shows. The player claims one reward a day, on the local
// calendar date of the world's clock. The day after a claim offers the next
// day's reward; after day N, or when a whole calendar day passed without a
// claim, the calendar starts again from day 1. The calendar knows nothing of
// what a reward is worth to the game: a claim only tells the prize-claimed
// listeners which day was claimed, and they pay it.
//
// State lives in the key-value store ("DailyRewardLastDate": the local date of
// the last claim as days since 1970-01-01; "DailyRewardLastDay": the day 1..N
// claimed then), so a restart the same day cannot claim again. A clock set
// back before the last claim offers nothing until that date has passed again.
//
// The calendar is one world service ("one shared calendar object"): it exists
// before any scene that shows it and outlives them. It is made unset; the
// first Current(config) of a world sets it up and reads the data. A display is optional and
// borrowed: BindDisplay hands it the widgets of a calendar panel, which it
// keeps in line with the calendar (day labels, amounts, which day is today,
// the claim button) until they are destroyed with their scene.
//
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_service.h"
#include "engine/math/color.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace plugins {

// One day's reward as the data gives it.
struct DailyRewardRecord {
    std::string unit;
    int32_t reward = 0;
};

class DailyRewardCalendar final : public engine::WorldService {
  public:
    static constexpr std::string_view kLastDateKey = "DailyRewardLastDate";
    static constexpr std::string_view kLastDayKey = "DailyRewardLastDay";

    // What the display says. Each text is a format of its own: "{}" in
    // dayLabel is the day; in offer "{0}" is the day, "{1}" the amount and
    // "{2}" the unit.
    struct Wording {
        std::string dayLabel;
        std::string claim;
        std::string claimed;
        std::string offer;
        std::string comeBack;
        std::string noRewards;
    };
    struct Config {
        // Days in a round; the data must give exactly this many.
        int days = 0;
        // The rewards, under the data folder.
        std::string dataFile;
        Wording wording;
    };

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using PrizeListener = std::function<void(int32_t day)>;

    explicit DailyRewardCalendar(engine::World& world);

    // The current world's calendar, set up with `config` (which reads the data)
    // when it is not set up yet; a set-up calendar keeps its own. A config
    // without days or data file, or with a wording text that is no format of
    // its arguments, is a programming error (throws engine::Error).
    static DailyRewardCalendar& Current(const Config& config);
    // The current world's calendar once set up; throws engine::Error before.
    static DailyRewardCalendar& Current();
    const Config& config() const { return config_; }
    int days() const { return config_.days; }

    // Rewards ----------------------------------------------------------------
    // False when the data file was missing or broken (the log says which and
    // why); the calendar then offers nothing and refuses every claim.
    bool loaded() const { return loaded_; }
    // The record of `day` (1..N); nullptr for any other day or without data.
    const DailyRewardRecord* GetReward(int day) const;
    const std::vector<DailyRewardRecord>& rewards() const { return rewards_; }
    // Replaces the rewards (tools, tests). Anything but N records with a
    // non-empty unit and a non-negative amount is refused with an error.
    bool SetRewards(std::vector<DailyRewardRecord> rewards);

    // Days -------------------------------------------------------------------
    // The day (1..N) the calendar offers today, claimed yet or not.
    int CurrentDay() const;
    // Today's reward has not been claimed and there is something to claim.
    bool CanClaim() const;
    // Claims today's reward: stores the claim, tells every listener the day
    // and returns it. 0 (nothing stored, nobody told) when it cannot be claimed.
    int Claim();

    // Prize-claimed notification ---------------------------------------------
    // Listeners run in the order they were added; one added or removed while
    // the notification runs takes effect from the next claim. Returns an id
    // for RemovePrizeClaimedListener; an empty callable is not added (0).
    int AddPrizeClaimedListener(PrizeListener listener);
    void RemovePrizeClaimedListener(int id);
    size_t prizeClaimedListenerCount() const { return listeners_.size(); }

    // Clock ------------------------------------------------------------------
    // An empty clock restores the system clock.
    void SetClock(Clock clock);
    std::chrono::system_clock::time_point Now() const;
    // The local calendar date of `moment`, as days since 1970-01-01.
    static int64_t LocalDayNumber(std::chrono::system_clock::time_point moment);
    int64_t Today() const { return LocalDayNumber(Now()); }

    // Display ----------------------------------------------------------------
    struct Display {
        // One cell per day, in order: its background, its label (dayLabel) and
        // its amount. Fewer than N is allowed; the rest are not shown.
        std::vector<engine::Ref<engine::Image>> cells;
        std::vector<engine::Ref<engine::Text>> dayLabels;
        std::vector<engine::Ref<engine::Text>> amounts;
        // Claims today's reward; not interactable once it is claimed.
        engine::Ref<engine::Button> claimButton;
        engine::Ref<engine::Text> claimLabel;
        // A line under the days: what today offers or that it was claimed.
        engine::Ref<engine::Text> status;
        engine::Color claimedColor{0.55f, 0.85f, 0.55f, 1.f};
        engine::Color todayColor{1.f, 0.82f, 0.25f, 1.f};
        engine::Color laterColor{1.f, 1.f, 1.f, 0.35f};
    };
    // Takes the panel's widgets, wires the claim button to Claim and shows the
    // calendar in them; a day change while they live (midnight) shows again.
    void BindDisplay(Display display);
    void RefreshDisplay();

    void BeginFrame() override;

  private:
    struct Listener {
        int id;
        PrizeListener call;
    };
    // Takes the game's config and reads its data.
    void SetUp(Config config);
    // Reads the data file; logs and leaves the calendar empty on a fault.
    void Load();
    std::string DataPath() const;
    std::optional<std::vector<DailyRewardRecord>> Validate(std::vector<DailyRewardRecord> rewards,
                                                           std::string& error) const;
    // The day the last claim was of, or 0 when there is none.
    int LastDay() const;

    Config config_;
    bool setUp_ = false;
    std::vector<DailyRewardRecord> rewards_;
    bool loaded_ = false;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    Clock clock_;
    std::optional<Display> display_;
    int64_t displayedToday_ = 0;
};

}  // namespace plugins
