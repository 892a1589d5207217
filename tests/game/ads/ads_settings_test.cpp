// The two settings assets: the shipped files, and what bad ones do.
#include "ads_test_fixture.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace ads_test {
namespace {

using engine::LogLevel;

// Checks the settings of both ad adapters at three levels: the shipped assets loaded through
// Resources, JSON handed straight to FromJson, and broken files read by real adapters. FromJson
// reports a bad field by returning null and naming it in `error`; loading through Resources turns
// that into a logged error, and the adapter goes on with default values. The data directory is
// shared by the whole process, so the test that changes it also sets it back.
TEST(AdsSettings, ShippedAssetsLoadAndNameThePlacementsTheNetworkServes) {
    engine::World world;
    engine::LogCapture log;
    auto admob = engine::Resources::Load<AdsData>("AdmodData");
    auto placement = engine::Resources::Load<PlacementAdsData>("PlacementAdsData");
    ASSERT_NE(admob, nullptr);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(admob->videoReward.idAndroid.empty());
    EXPECT_TRUE(admob->videoReward.enble);
    EXPECT_GT(admob->limitVideoReward, 0);
    EXPECT_FALSE(placement->idAndroid.empty());
    // A placement the network does not serve would never be ready.
    auto network = plugins::AdSdkConfig::LoadOrDefault(plugins::AdPlacementSdk::kConfigName);
    // The placement names are plain strings kept in two separate files, the asset and the
    // network's configuration, so a rename in just one of them shows up here.
    EXPECT_NE(network.FindPlacement(placement->placementVideo), nullptr);
    EXPECT_NE(network.FindPlacement(placement->placementVideoReward), nullptr);
}

TEST(AdsSettings, ANewAssetHasTheDesignersDefaults) {
    std::string error;
    // An empty object is valid input: a missing field takes its default and is no error.
    auto p = PlacementAdsData::FromJson(nlohmann::json::object(), error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->placementBanner, "myBanner");
    EXPECT_EQ(p->placementVideo, "video");
    EXPECT_EQ(p->placementVideoReward, "rewardedVideo");
    EXPECT_TRUE(p->idAndroid.empty());
    auto a = AdsData::FromJson(nlohmann::json::object(), error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_FALSE(a->isTest);
    EXPECT_FALSE(a->videoReward.enble);
}

TEST(AdsSettings, BadFieldsAreRefusedByName) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Unknown keys are refused as well as wrong types, so a misspelt name cannot silently leave a
    // default in place. The accepted key is `enble`, which makes "enable" an unknown one. A limit
    // of 2.5 is refused, not cut to 2, and nested fields are named with their path.
    const Case adsCases[] = {
        {R"({"isTest": "yes"})", "isTest"},
        {R"({"limitVideoReward": -1})", "limitVideoReward"},
        {R"({"limitVideoReward": 2.5})", "limitVideoReward"},
        {R"({"videoReward": {"enable": true}})", "videoReward.enable"},
        {R"({"banner": {"idAndroid": 5}})", "banner.idAndroid"},
        {R"({"videoRewards": {}})", "videoRewards"},
    };
    for (const auto& c : adsCases) {
        // Fresh for each entry, so a message left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(AdsData::FromJson(nlohmann::json::parse(c.json), error), nullptr) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
    const Case placementCases[] = {
        {R"({"placementVideoReward": 3})", "placementVideoReward"},
        {R"({"placementVideoRewad": "x"})", "placementVideoRewad"},
    };
    for (const auto& c : placementCases) {
        std::string error;
        EXPECT_EQ(PlacementAdsData::FromJson(nlohmann::json::parse(c.json), error), nullptr)
            << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(AdsSettings, ABrokenAssetIsReportedAndTheAdapterStartsWithANewAssetsValues) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("chroma-ads-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ads");
    // The two files fail at different stages: this one is valid JSON with a wrong type, the next
    // cannot be parsed at all. Each temporary stream closes at the end of its statement, so the
    // text is on disk before anything reads it.
    std::ofstream(dir / "ads" / "AdmodData.json") << R"({"limitVideoReward": "twenty"})";
    std::ofstream(dir / "ads" / "PlacementAdsData.json") << "{ not json";
    // Must come before the adapters are created, as they load their settings while being added.
    engine::Resources::SetDataDirectory(dir);
    {
        engine::World world;
        engine::LogCapture log;
        auto& admob = world.CreateObject("Admob").AddComponent<AdmodAdvertisement>();
        auto& placement = world.CreateObject("Placement").AddComponent<PlacementAdvertisement>();
        EXPECT_TRUE(log.Contains("AdmodData", LogLevel::Error));
        EXPECT_TRUE(log.Contains("limitVideoReward", LogLevel::Error));
        EXPECT_TRUE(log.Contains("PlacementAdsData", LogLevel::Error));
        ASSERT_NE(admob.adsData, nullptr);
        // The default of a new asset; nothing of the refused file is used.
        EXPECT_EQ(admob.adsData->limitVideoReward, 0);
        ASSERT_NE(placement.adsData, nullptr);
        EXPECT_EQ(placement.adsData->placementVideoReward, "rewardedVideo");
        // Even with a second to load, the default settings make no video ready in either adapter.
        world.RunFor(1.f);
        EXPECT_FALSE(admob.checkHasVideo());
        EXPECT_FALSE(placement.CheckHasVideoReward());
    }
    // Set back before the folder is deleted, so that later loads do not look in a directory that
    // is gone.
    engine::Resources::SetDataDirectory({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ads_test
