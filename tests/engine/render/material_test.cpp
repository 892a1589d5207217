// Materials: loading by name from data files, properties, blends and the
// batching key.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A data folder of its own, with materials written by the test.
class RenderMaterialFiles : public ::testing::Test {
  protected:
    // Gives each test a fresh folder and points Resources at it, so that Write followed by
    // Resources::Load goes through the real file path. The process id and a counter keep the
    // folder names apart between processes and between tests. The data directory is static state
    // that outlives the fixture, so the destructor has to put it back. Tests of Material alone use
    // plain TEST and touch no files.
    RenderMaterialFiles() {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("chroma_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir / "materials");
        Resources::SetDataDirectory(dir);
    }
    ~RenderMaterialFiles() override {
        Resources::SetDataDirectory({});
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The name may contain folders, so the parent is created each time. The stream is a temporary,
    // closed at the end of its statement, so the text is on disk before the caller loads it. The
    // returned path is what the log checks look for.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir / "materials" / (name + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

    fs::path dir;
    World world;
};

TEST_F(RenderMaterialFiles, LoadsHexAndArrayColoursFloatsAndFlags) {
    Write("ball0", R"({"shader": "Lit",
                       "colors": {"_Color": "#FF3B30", "_Tint": "#FFFFFF80", "_Rim": [0.25, 0.5, 1]},
                       "floats": {"_Glossiness": 0.3},
                       "transparent": true})");
    const auto m = Resources::Load<Material>("ball0");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), "Lit");
    // 0x3B is 59 and 0x30 is 48; six digits carry no alpha, so it reads as 1. The eight digits of
    // _Tint end in 0x80, which is 128 / 255.
    EXPECT_TRUE(NearlyEqual(m->color(), Color{1.f, 59.f / 255.f, 48.f / 255.f, 1.f}));
    EXPECT_TRUE(NearlyEqual(m->GetColor("_Tint"), Color{1.f, 1.f, 1.f, 128.f / 255.f}));
    EXPECT_TRUE(NearlyEqual(m->GetColor("_Rim"), Color{0.25f, 0.5f, 1.f, 1.f}))
        << "three numbers are opaque";
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.3f);
    EXPECT_TRUE(m->transparent());
    // The file names no queue: the transparent flag alone selects it.
    EXPECT_EQ(m->renderQueue(), Material::kQueueTransparent);
    // Compares pointers, so an equal but separate material would fail.
    EXPECT_EQ(Resources::Load<Material>("ball0"), m) << "loaded once, then shared";
}

TEST_F(RenderMaterialFiles, NamesWithFoldersReadFromSubfolders) {
    // The slash in the name becomes a subfolder below "materials".
    Write("RoadMat/Road0", R"({"shader": "Unlit", "colors": {"_Color": [0.1, 0.2, 0.3, 1.0]}})");
    const auto m = Resources::Load<Material>("RoadMat/Road0");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), "Unlit");
    EXPECT_TRUE(NearlyEqual(m->color(), Color{0.1f, 0.2f, 0.3f, 1.f}));
}

TEST_F(RenderMaterialFiles, ABrokenFileNamesTheFileAndTheFaultOnceAndGivesAPlainMaterial) {
    struct Case {
        const char* text;
        // A part of the logged message, not the whole of it.
        const char* fault;
    };
    // Each text breaks one rule: a colour one digit short, channels given as 0 to 255 instead of 0
    // to 1, misspelt keys and shader names, wrong types, a fraction for the queue, an array at the
    // top, and JSON cut off midway.
    const Case cases[] = {
        {R"({"colors": {"_Color": "#FF3B3"}})", R"("colors"."_Color": "#FF3B3" is not a colour)"},
        {R"({"colors": {"_Tint": [1, 0]}})", "needs 3 or 4 numbers, not 2"},
        {R"({"colors": {"_Color": [255, 59, 48]}})",
         R"("colors"."_Color"[0]: 255 is not a channel between 0 and 1)"},
        {R"({"colors": {"_Color": true}})", "true is not a colour"},
        {R"({"shader": "Litt"})", R"("shader": "Litt" is not a shader (known: Lit, Unlit, Sky)"},
        {R"({"colours": {}})", R"("colours" is not a material key)"},
        {R"({"floats": {"_Glossiness": "high"}})",
         R"("floats"."_Glossiness": "high" is not a number)"},
        {R"({"transparent": 1})", R"("transparent": 1 is not true or false)"},
        {R"({"renderQueue": 2000.5})", "is not a whole number"},
        {R"(["Lit"])", "holds one JSON object"},
        {R"({"shader": "Lit",)", "parse error"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A name per case is needed because results are kept by name, refusals included; a reused
        // name would return the earlier case's material.
        const std::string name = "broken" + std::to_string(i++);
        const fs::path file = Write(name, c.text);
        // Opened anew for each case, so the count at the end covers this file alone.
        LogCapture log;
        const auto m = Resources::Load<Material>(name);
        ASSERT_NE(m, nullptr) << "a broken material gives way to a plain one";
        EXPECT_EQ(m->shader(), "Lit");
        EXPECT_TRUE(NearlyEqual(m->color(), Color::White()));
        EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error)) << "the log names the file";
        EXPECT_TRUE(log.Contains(c.fault, LogLevel::Error)) << "the log names the fault";
        // This second load has to come before the count, which then proves that both loads
        // together logged one error.
        EXPECT_EQ(Resources::Load<Material>(name), m) << "the refusal is kept";
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "and reported once";
    }
}

TEST_F(RenderMaterialFiles, AMissingNameLogsWhereItLooked) {
    LogCapture log;
    // A missing file gives null, unlike a broken one, which gives a plain material.
    EXPECT_EQ(Resources::Load<Material>("ball9"), nullptr);
    EXPECT_TRUE(log.Contains((dir / "materials" / "ball9.json").string(), LogLevel::Error));
}

TEST(RenderMaterial, PropertiesAreFoundByExactNameAndMissingOnesReadTheFallback) {
    Material m("Lit");
    EXPECT_FALSE(m.HasColor("_Tint"));
    EXPECT_EQ(m.GetColor("_Tint"), Color::White()) << "a missing tint tints nothing";
    // The caller's fallback is returned, because the material holds no such float.
    EXPECT_EQ(m.GetFloat("_Glossiness", 0.5f), 0.5f);
    m.SetColor("_Tint", Color::Red());
    // The form without a name writes the main colour, read back below through kMainColor.
    m.SetColor(Color::Blue());
    EXPECT_TRUE(m.HasColor("_Tint"));
    // Names are case sensitive.
    EXPECT_FALSE(m.HasColor("_tint"));
    EXPECT_EQ(m.GetColor("_Tint"), Color::Red());
    EXPECT_EQ(m.GetColor(Material::kMainColor), Color::Blue());
    EXPECT_EQ(m.colors().size(), 2u);
    m.SetColor("_Tint", Color::Green());
    EXPECT_EQ(m.colors().size(), 2u) << "setting an existing property adds none";
}

TEST(RenderMaterial, VersionChangesWithEveryChange) {
    Material m("Lit");
    uint32_t v = m.version();
    // Compares with the version seen last and then remembers the new one, so each check covers
    // only the change just before it. Calling it twice after one change would give false the
    // second time.
    auto changed = [&] {
        const bool c = m.version() != v;
        v = m.version();
        return c;
    };
    m.SetColor(Color::Red());
    EXPECT_TRUE(changed());
    m.SetFloat("_Glossiness", 1.f);
    EXPECT_TRUE(changed());
    m.SetTransparent(true);
    EXPECT_TRUE(changed());
    // Copying the temporary's version number as it is could land on one already seen, and the
    // change would go unnoticed.
    m = Material("Unlit");
    EXPECT_TRUE(changed()) << "assignment counts: a renderer caching by version must notice";
}

TEST(RenderMaterial, CloneIsIndependent) {
    auto shared = Material::Create("Lit", Color::Red());
    shared->name = "ball0";
    auto copy = shared->Clone();
    copy->SetColor(Color::Blue());
    EXPECT_EQ(shared->color(), Color::Red());
    // The copy's name shows that it is an instance; the original keeps its own name and colour.
    EXPECT_EQ(copy->name, "ball0 (Instance)");
}

TEST(RenderMaterial, LerpBlendsEveryColourAndFloatAndKeepsOneSidedOnes) {
    Material a("Sky"), b("Sky");
    a.SetColor("_TopColor", Color{0.f, 0.f, 1.f, 1.f});
    b.SetColor("_TopColor", Color{1.f, 0.f, 0.f, 1.f});
    a.SetFloat("_Exposure", 1.f);
    b.SetFloat("_Exposure", 3.f);
    a.SetColor("_OnlyA", Color::Green());
    b.SetFloat("_OnlyB", 7.f);

    // A quarter of the way: red 0 to 1 gives 0.25, blue 1 to 0 gives 0.75, exposure 1 to 3 gives
    // 1.5. A property held by one side keeps its full value, so _OnlyB stays 7 and is not weighted
    // down to 1.75.
    const Material mid = Material::Lerp(a, b, 0.25f);
    EXPECT_TRUE(NearlyEqual(mid.GetColor("_TopColor"), Color{0.25f, 0.f, 0.75f, 1.f}));
    EXPECT_FLOAT_EQ(mid.GetFloat("_Exposure"), 1.5f);
    EXPECT_EQ(mid.GetColor("_OnlyA"), Color::Green());
    EXPECT_FLOAT_EQ(mid.GetFloat("_OnlyB"), 7.f);
    EXPECT_EQ(mid.shader(), "Sky");
    // Without the limit a weight of 4 would give 1 + 4 * 2 = 9, and -1 would give -1.
    EXPECT_FLOAT_EQ(Material::Lerp(a, b, 4.f).GetFloat("_Exposure"), 3.f)
        << "weights past 1 hold at b";
    EXPECT_FLOAT_EQ(Material::Lerp(a, b, -1.f).GetFloat("_Exposure"), 1.f);
}

TEST(RenderMaterial, LerpPropertiesWritesInPlaceEvenIntoOneOfItsInputs) {
    Material sky("Sky"), target("Sky");
    sky.SetColor("_Tint", Color{0.f, 0.f, 0.f, 1.f});
    target.SetColor("_Tint", Color{1.f, 1.f, 1.f, 1.f});
    sky.SetFloat("_Keep", 5.f);
    // sky is both destination and first input, so its properties may not be cleared before they
    // are read. _Keep, which the target lacks, shows that they survive.
    sky.LerpProperties(sky, target, 0.5f);
    EXPECT_TRUE(NearlyEqual(sky.GetColor("_Tint"), Color{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_FLOAT_EQ(sky.GetFloat("_Keep"), 5.f);
}

TEST(RenderMaterial, BatchKeyIgnoresTheMainColourAndPropertyOrderButNothingElse) {
    // The same tint and glossiness go in below in a different order, and the main colours differ;
    // neither may affect the key.
    Material a("Lit"), b("Lit");
    a.SetColor("_Tint", Color::White());
    a.SetFloat("_Glossiness", 0.3f);
    a.SetColor(Color::Red());
    b.SetFloat("_Glossiness", 0.3f);
    b.SetColor(Color::Blue());
    b.SetColor("_Tint", Color::White());
    EXPECT_EQ(a.BatchKey(), b.BatchKey());
    EXPECT_TRUE(a.SameLookApartFromColor(b));

    // The key and the direct comparison must agree at every step, for a difference in tint here
    // and in shader below.
    b.SetColor("_Tint", Color::Yellow());
    EXPECT_NE(a.BatchKey(), b.BatchKey());
    EXPECT_FALSE(a.SameLookApartFromColor(b));
    // Puts the tint back, so that the shader is the only difference left for the last two checks.
    b.SetColor("_Tint", Color::White());
    b.SetShader("Unlit");
    EXPECT_NE(a.BatchKey(), b.BatchKey());
    EXPECT_FALSE(a.SameLookApartFromColor(b));
}

}  // namespace
}  // namespace engine
