// The calendar keeps two stored values and derives everything else from them
// and today's local date:
//
//   last claim date L (days since 1970-01-01, local), last claimed day D (1..N)
//   no claim yet        -> today offers day 1, claimable
//   today == L          -> today is day D, already claimed
//   today == L + 1      -> day D + 1 (day 1 after day N), claimable
//   today >  L + 1      -> a day was missed: day 1, claimable
//   today <  L          -> the clock went back: day D, not claimable
//
// Nothing else is stored, so a restart, a second scene or a second display
// always agree with the store. N, the data file and every word on the display
// come from the game's Config.
#include "plugins/calendar/daily_reward_calendar.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace plugins {

namespace {

constexpr int64_t kNoClaim = 0;
// A day's prize and its unit's name; a week's coins stay far from overflowing
// a balance.
constexpr int32_t kMaxReward = 1000000;
constexpr size_t kMaxUnit = 32;

bool ReadRecord(const nlohmann::json& entry, size_t index, DailyRewardRecord& out,
                std::string& error) {
    const std::string where = fmt::format("days[{}]", index);
    if (!entry.is_object()) {
        error = where + " is not an object";
        return false;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != "unit" && it.key() != "reward") {
            error = fmt::format("{} has an unknown field \"{}\"", where, it.key());
            return false;
        }
    }
    auto unit = entry.find("unit");
    if (unit == entry.end() || !unit->is_string() ||
        unit->get_ref<const std::string&>().size() > kMaxUnit) {
        error = fmt::format("{}.unit must be a text of at most {} characters", where, kMaxUnit);
        return false;
    }
    auto reward = entry.find("reward");
    if (reward == entry.end() || !reward->is_number_integer()) {
        error = where + ".reward must be a whole number";
        return false;
    }
    // Non-negative numbers are held unsigned: compared as such, nothing above
    // the range wraps into it.
    const bool inRange = reward->is_number_unsigned()
                             ? reward->get<uint64_t>() <= uint64_t(kMaxReward)
                             : reward->get<int64_t>() >= 0;
    if (!inRange) {
        error = fmt::format("{}.reward is {}, outside 0..{}", where,
                            engine::JsonRead::Quote(*reward), kMaxReward);
        return false;
    }
    const int64_t amount = reward->get<int64_t>();
    out.unit = unit->get<std::string>();
    out.reward = int32_t(amount);
    return true;
}

}  // namespace

namespace {

// Every wording text is formatted once with stand-in arguments, so a text the
// game got wrong stops the set-up instead of a frame of the home screen.
void CheckWording(const DailyRewardCalendar::Wording& w) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"dayLabel", &w.dayLabel}, {"claim", &w.claim},       {"claimed", &w.claimed},
        {"offer", &w.offer},       {"comeBack", &w.comeBack}, {"noRewards", &w.noRewards},
    };
    for (const auto& [name, text] : texts) {
        try {
            (void)fmt::format(fmt::runtime(*text), 3, 30, "coins");
        } catch (const fmt::format_error& e) {
            throw engine::Error(
                fmt::format("DailyRewardCalendar: the wording's {} \"{}\" is no format ({})", name,
                            *text, e.what()));
        }
    }
}

}  // namespace

DailyRewardCalendar::DailyRewardCalendar(engine::World& world) : WorldService(world) {}

DailyRewardCalendar& DailyRewardCalendar::Current(const Config& config) {
    DailyRewardCalendar& calendar = engine::World::Current().Service<DailyRewardCalendar>();
    if (!calendar.setUp_) calendar.SetUp(config);
    return calendar;
}

DailyRewardCalendar& DailyRewardCalendar::Current() {
    DailyRewardCalendar* calendar = engine::World::Current().FindService<DailyRewardCalendar>();
    if (!calendar || !calendar->setUp_)
        throw engine::Error(
            "DailyRewardCalendar::Current(): the calendar is not set up in this world; the game "
            "sets it up with Current(config) first");
    return *calendar;
}

void DailyRewardCalendar::SetUp(Config config) {
    if (config.days < 1 || config.dataFile.empty())
        throw engine::Error(fmt::format(
            "DailyRewardCalendar: a config needs at least one day and a data file (got {} "
            "days, data file \"{}\")",
            config.days, config.dataFile));
    CheckWording(config.wording);
    config_ = std::move(config);
    setUp_ = true;
    Load();
}

std::string DailyRewardCalendar::DataPath() const {
    return (engine::Resources::DataDirectory() / config_.dataFile).string();
}

void DailyRewardCalendar::Load() {
    std::string error;
    std::optional<nlohmann::json> json = engine::Resources::ReadJson(config_.dataFile, error);
    std::vector<DailyRewardRecord> read;
    if (json) {
        auto list = json->is_object() ? json->find("days") : json->end();
        if (!json->is_object() || list == json->end() || !list->is_array()) {
            error = "expected an object with an array \"days\"";
        } else {
            if (list->size() > size_t(days()))
                error = fmt::format("{} days given, the calendar has {}", list->size(), days());
            for (size_t i = 0; i < list->size() && error.empty(); ++i) {
                DailyRewardRecord record;
                if (ReadRecord((*list)[i], i, record, error)) read.push_back(std::move(record));
            }
        }
    }
    if (error.empty()) {
        if (auto valid = Validate(std::move(read), error)) {
            rewards_ = std::move(*valid);
            loaded_ = true;
            return;
        }
    }
    rewards_.clear();
    loaded_ = false;
    engine::Resources::ReportFault(fmt::format(
        "Daily rewards {} cannot be used ({}); the calendar offers nothing", DataPath(), error));
}

std::optional<std::vector<DailyRewardRecord>> DailyRewardCalendar::Validate(
    std::vector<DailyRewardRecord> rewards, std::string& error) const {
    if (rewards.size() != size_t(days())) {
        error = fmt::format("{} days given, the calendar has {}", rewards.size(), days());
        return std::nullopt;
    }
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].unit.empty()) {
            error = fmt::format("day {} has no unit", i + 1);
            return std::nullopt;
        }
        if (rewards[i].reward < 0) {
            error = fmt::format("day {} has a negative reward {}", i + 1, rewards[i].reward);
            return std::nullopt;
        }
        if (rewards[i].reward > kMaxReward) {
            error = fmt::format("day {} has a reward {} above {}", i + 1, rewards[i].reward,
                                kMaxReward);
            return std::nullopt;
        }
    }
    return rewards;
}

bool DailyRewardCalendar::SetRewards(std::vector<DailyRewardRecord> rewards) {
    std::string error;
    auto valid = Validate(std::move(rewards), error);
    if (!valid) {
        engine::Log::Error("Daily rewards refused: " + error + "; the calendar keeps its rewards");
        return false;
    }
    rewards_ = std::move(*valid);
    loaded_ = true;
    RefreshDisplay();
    return true;
}

const DailyRewardRecord* DailyRewardCalendar::GetReward(int day) const {
    if (day < 1 || day > int(rewards_.size())) return nullptr;
    return &rewards_[size_t(day - 1)];
}

// Clock ----------------------------------------------------------------------

void DailyRewardCalendar::SetClock(Clock clock) {
    clock_ = std::move(clock);
    RefreshDisplay();
}

std::chrono::system_clock::time_point DailyRewardCalendar::Now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

int64_t DailyRewardCalendar::LocalDayNumber(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    // The local date's own midnight, read as if it were UTC, counts whole days
    // without the zone's offset or summer time getting in the way.
    const auto date = std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                                  std::chrono::month{unsigned(local.tm_mon + 1)},
                                                  std::chrono::day{unsigned(local.tm_mday)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

// Days -----------------------------------------------------------------------

int DailyRewardCalendar::LastDay() const {
    const int day = world().store().GetInt(kLastDayKey, 0);
    return day >= 1 && day <= days() ? day : 0;
}

int DailyRewardCalendar::CurrentDay() const {
    const engine::Store& store = world().store();
    const int64_t last = store.GetInt(kLastDateKey, int(kNoClaim));
    const int lastDay = LastDay();
    if (last == kNoClaim || lastDay == 0) return 1;
    const int64_t today = Today();
    if (today <= last) return lastDay;
    if (today == last + 1) return lastDay == days() ? 1 : lastDay + 1;
    return 1;
}

bool DailyRewardCalendar::CanClaim() const {
    if (!loaded_) return false;
    const int64_t last = world().store().GetInt(kLastDateKey, int(kNoClaim));
    if (last == kNoClaim || LastDay() == 0) return true;
    return Today() > last;
}

int DailyRewardCalendar::Claim() {
    if (!CanClaim()) {
        if (!loaded_)
            engine::Log::Warning("Daily reward not claimed: the calendar has no rewards (" +
                                 DataPath() + ")");
        return 0;
    }
    const int day = CurrentDay();
    engine::Store& store = world().store();
    store.SetInt(kLastDateKey, int(Today()));
    store.SetInt(kLastDayKey, day);
    // A listener may add or remove listeners; they count from the next claim.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) l.call(day);
    RefreshDisplay();
    return day;
}

int DailyRewardCalendar::AddPrizeClaimedListener(PrizeListener listener) {
    if (!listener) return 0;
    const int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void DailyRewardCalendar::RemovePrizeClaimedListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Display --------------------------------------------------------------------

void DailyRewardCalendar::BindDisplay(Display display) {
    display_ = std::move(display);
    if (engine::Button* button = display_->claimButton.Get()) {
        button->onClick.RemoveAllListeners();
        // The calendar is a world service and outlives the button.
        button->onClick.AddListener([this] { Claim(); });
    }
    RefreshDisplay();
}

void DailyRewardCalendar::RefreshDisplay() {
    if (!display_) return;
    displayedToday_ = Today();
    const Display& d = *display_;
    const int today = CurrentDay();
    const bool claimable = CanClaim();
    const Wording& words = config_.wording;
    for (int day = 1; day <= days(); ++day) {
        const size_t i = size_t(day - 1);
        const DailyRewardRecord* record = GetReward(day);
        if (i < d.dayLabels.size())
            if (engine::Text* label = d.dayLabels[i].Get())
                label->text = fmt::format(fmt::runtime(words.dayLabel), day);
        if (i < d.amounts.size())
            if (engine::Text* amount = d.amounts[i].Get())
                amount->text = record ? fmt::format("{}", record->reward) : "-";
        if (i < d.cells.size())
            if (engine::Image* cell = d.cells[i].Get()) {
                // Days before today in this week were claimed on their days.
                const bool claimed = day < today || (day == today && !claimable);
                cell->SetColor(claimed        ? d.claimedColor
                               : day == today ? d.todayColor
                                              : d.laterColor);
            }
    }
    if (engine::Button* button = d.claimButton.Get()) button->interactable = claimable;
    if (engine::Text* label = d.claimLabel.Get())
        label->text = claimable ? words.claim : words.claimed;
    if (engine::Text* status = d.status.Get()) {
        const DailyRewardRecord* record = GetReward(today);
        if (!loaded_)
            status->text = words.noRewards;
        else if (claimable)
            status->text =
                fmt::format(fmt::runtime(words.offer), today, record->reward, record->unit);
        else
            status->text = words.comeBack;
    }
}

void DailyRewardCalendar::BeginFrame() {
    if (!display_) return;
    // Drop the borrowed widgets once their scene has gone.
    const Display& d = *display_;
    if (!d.claimButton && !d.status && !d.claimLabel) {
        display_.reset();
        return;
    }
    if (Today() != displayedToday_) RefreshDisplay();
}

}  // namespace plugins
