// OpenRaster files as other programs write them: stack.xml as any XML writer may lay it out,
// nested groups drawn as other readers draw them, and our own files read back unchanged.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/openraster.h"
#include "orvcore.h"

using namespace hostkit;

namespace {

std::string tempPath(const std::string& name) { return "/tmp/hostkit-test-" + std::to_string(getpid()) + "-" + name; }

Image solid(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = a;
    return img;
}

std::string pngOf(const Image& img) {
    const std::string path = tempPath("layer.png");
    EXPECT_EQ(ORV_WriteToFileRGBA32(img.rgba.data(), img.width, img.height, path.c_str(), ".png", 72), 1);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// An .ora holding stack.xml and the named layer pictures, as another program might write it.
std::string makeOra(const std::string& name, const std::string& stackXml,
                    const std::vector<std::pair<std::string, Image>>& pictures) {
    const std::string path = tempPath(name);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    std::vector<std::string> keep{"image/openraster", stackXml};
    for (const auto& p : pictures) keep.push_back(pngOf(p.second));
    auto add = [&](const std::string& entry, const std::string& bytes) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_file_add(z, entry.c_str(), src, ZIP_FL_OVERWRITE);
    };
    add("mimetype", keep[0]);
    add("stack.xml", keep[1]);
    for (size_t i = 0; i < pictures.size(); ++i) add(pictures[i].first, keep[i + 2]);
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

std::string zipEntry(const std::string& path, const char* entry) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    zip_stat_t st;
    zip_stat(z, entry, 0, &st);
    std::string out(st.size, '\0');
    zip_file_t* f = zip_fopen(z, entry, 0);
    zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    zip_close(z);
    return out;
}

struct Page {
    int32_t w, h;
    Page(int32_t width, int32_t height) : w(width), h(height) { ORV_CreateImage(nullptr, w, h, 64, 0); }
    ~Page() { ORV_DeleteImage(); }
    // The flattened page, high bytes, one RGBA quadruple per pixel.
    std::vector<uint8_t> merged() const {
        std::vector<uint16_t> px(static_cast<size_t>(w) * h * 4);
        ORV_Merge(px.data());
        std::vector<uint8_t> out(px.size());
        for (size_t i = 0; i < px.size(); ++i) out[i] = static_cast<uint8_t>(px[i] >> 8);
        return out;
    }
};

}  // namespace

// What other writers put in stack.xml: references, blanks around '=', single quotes, a
// document type, our mode under any prefix, and the composite-ops of files we wrote before.
TEST(OpenRasterRead, StackXmlAsOtherWritersLayItOut) {
    struct Case {
        const char* layerAttrs;
        const char* name;
        int32_t opacity;
        bool visible;
        const char* mode;
        int32_t x;
    } cases[] = {
        {R"(name="Caf&#233; &amp; &#x263A;" opacity = "0.6" x = ' 3 ')", "Caf\xC3\xA9 & \xE2\x98\xBA", 60, true, "Normal", 3},
        {R"(name="&big;" visibility="HIDDEN" opacity="1.5")", "&big;", 100, false, "Normal", 0},
        {R"(name="old" composite-op="orvpaint:alpha-smooth-lum2" opacity="junk")", "old", 100, true, "Alpha Smooth Lum2", 0},
        {R"(name="ours" composite-op="svg:src-over" o:blend-mode="Negation")", "ours", 100, true, "Negation", 0},
        {R"(name="unknown" composite-op="svg:multiply" o:blend-mode="Bogus")", "unknown", 100, true, "Multiply", 0},
        {R"(name="hue" composite-op="svg:hue" opacity="1e-1")", "hue", 10, true, "Normal", 0},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<?xml version='1.0'?>\n<!DOCTYPE image [<!ENTITY big \"xxxxxxxx\">]>\n") +
                                "<image w = '4' h=\"2\" xmlns:o=\"urn:orvcore:openraster\">\n<stack>\n  <layer src=\"a.png\" " +
                                c.layerAttrs + "/>\n</stack></image>";
        const std::string ora = makeOra("case.ora", xml, {{"a.png", solid(2, 2, 1, 2, 3)}});
        int32_t w = 0, h = 0;
        std::vector<OraLayer> layers;
        std::string error;
        ASSERT_TRUE(readOpenRaster(ora, w, h, layers, error)) << c.layerAttrs << ": " << error;
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 2);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].name, c.name) << c.layerAttrs;
        EXPECT_EQ(layers[0].opacity, c.opacity) << c.layerAttrs;
        EXPECT_EQ(layers[0].visible, c.visible) << c.layerAttrs;
        EXPECT_EQ(layers[0].mode, c.mode) << c.layerAttrs;
        EXPECT_EQ(layers[0].x, c.x) << c.layerAttrs;
        EXPECT_EQ(layers[0].image.width, 2);
        std::remove(ora.c_str());
    }
}

TEST(OpenRasterRead, BrokenOrBoundlessStacksAreRefused) {
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "<stack>";
    deep += "<layer src=\"a.png\"/>";
    for (int i = 0; i < 70; ++i) deep += "</stack>";
    std::string many;
    for (int i = 0; i < 63; ++i) many += "<layer src=\"a.png\"/>";
    const std::pair<std::string, const char*> cases[] = {
        {"<image w='2' h='2'><stack><layer src='a.png'></stack></image>", "not well-formed XML"},
        {"<image w='2' h='2'><stack>" + deep + "</stack></image>", "nested deeper than 64"},
        {"<image w='2' h='2'><stack>" + many + "</stack></image>", "more than 62 layers"},
        {"<image w='2' h='2'><stack><stack name='empty'/></stack></image>", "holds no layers"},
    };
    for (const auto& [xml, why] : cases) {
        const std::string ora = makeOra("bad.ora", xml, {{"a.png", solid(1, 1, 9, 9, 9)}});
        int32_t w = 0, h = 0;
        std::vector<OraLayer> layers;
        std::string error;
        EXPECT_FALSE(readOpenRaster(ora, w, h, layers, error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
        EXPECT_TRUE(layers.empty());
        std::remove(ora.c_str());
    }
}

// Names are escaped once, text XML cannot hold is mended rather than written broken, and an
// engine-only mode travels in our own attribute beside a composite-op every reader draws.
TEST(OpenRasterWrite, NamesAndModesComeBackAsTheyWere) {
    Page page(3, 2);
    const std::vector<LayerInfo> infos = {
        {2, "Caf\xC3\xA9 & <co> \"x\"", true, 100, "Normal"},
        {3, std::string("a\x01") + "b\xFF", false, 40, "Negation"},
        {4, "sum", true, 75, "Add"},
        {5, "never made", true, 100, "Normal"},
    };
    std::string error;
    for (const LayerInfo& l : infos) {
        if (l.slot == 5) continue;
        ASSERT_TRUE(putLayer(l, solid(3, 2, 10 * l.slot, 20, 30), 0, 0, 3, 2, error)) << error;
    }
    const std::string ora = tempPath("ours.ora");
    ASSERT_TRUE(writeOpenRaster(ora, 3, 2, infos, error)) << error;
    const std::string xml = zipEntry(ora, "stack.xml");
    EXPECT_NE(xml.find("Caf\xC3\xA9 &amp; &lt;co> &quot;x&quot;"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("&amp;amp;"), std::string::npos) << xml;

    int32_t w = 0, h = 0;
    std::vector<OraLayer> layers;
    ASSERT_TRUE(readOpenRaster(ora, w, h, layers, error)) << error;
    ASSERT_EQ(layers.size(), infos.size());
    EXPECT_EQ(layers[0].name, infos[0].name);
    EXPECT_EQ(layers[1].name, "ab\xEF\xBF\xBD");
    EXPECT_EQ(layers[1].mode, "Negation");
    EXPECT_FALSE(layers[1].visible);
    EXPECT_EQ(layers[1].opacity, 40);
    EXPECT_EQ(layers[2].mode, "Add");
    EXPECT_EQ(layers[2].image.rgba[0], 40);
    // A slot that holds nothing is written as a transparent layer, not as its neighbour.
    EXPECT_EQ(layers[3].image.rgba[3], 0);
    std::remove(ora.c_str());
}

// Groups drawn as other readers draw them, one page column per case: a hidden group hides
// what it holds; a group's opacity fades its drawn whole, not each layer; a group that passes
// its layers through lets a Multiply layer reach the page, an isolated one draws it on its own.
TEST(OpenRasterGroups, DrawnAsTheFileMeansThem) {
    const char* xml = R"(<image w="4" h="1"><stack>
      <stack name="outer">
        <stack name="hidden" visibility="hidden"><layer src="red.png" x="0"/></stack>
        <stack name="faded" opacity="0.5">
          <layer name="red" src="red.png" x="1"/>
          <layer name="blue" src="blue.png" x="1"/>
        </stack>
        <stack name="through" isolation="auto">
          <stack name="deeper"><layer name="mul" src="light.png" x="2" composite-op="svg:multiply"/></stack>
        </stack>
        <stack name="alone" isolation="isolate"><layer name="mul" src="light.png" x="3" composite-op="svg:multiply"/></stack>
      </stack>
      <layer name="ground" src="grey.png"/>
    </stack></image>)";
    const std::string ora = makeOra("groups.ora", xml,
                                    {{"red.png", solid(1, 1, 255, 0, 0)},
                                     {"blue.png", solid(1, 1, 0, 0, 255)},
                                     {"light.png", solid(1, 1, 200, 200, 200)},
                                     {"grey.png", solid(4, 1, 128, 128, 128)}});
    int32_t w = 0, h = 0;
    std::vector<OraLayer> layers;
    std::string error;
    ASSERT_TRUE(readOpenRaster(ora, w, h, layers, error)) << error;
    ASSERT_EQ(layers.size(), 6u);
    Page page(w, h);
    std::vector<LayerInfo> made;
    EXPECT_FALSE(loadOpenRasterLayers(layers, 59, w, h, made, error));
    ASSERT_TRUE(loadOpenRasterLayers(layers, 2, w, h, made, error)) << error;
    std::vector<std::string> names;
    for (const LayerInfo& l : made) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ground", "alone", "mul", "faded", ""}));
    const std::vector<uint8_t> px = page.merged();
    auto at = [&](int x, int c) { return static_cast<int>(px[x * 4 + c]); };
    EXPECT_EQ(at(0, 0), 128);                       // hidden: the ground shows
    EXPECT_NEAR(at(1, 0), 191, 2);                  // faded: half red over grey...
    EXPECT_NEAR(at(1, 2), 64, 2);                   // ...and no blue from under the red
    EXPECT_NEAR(at(2, 0), 128 * 200 / 255, 2);      // passed through: multiplies the ground
    EXPECT_NEAR(at(3, 0), 200, 2);                  // isolated: multiplies nothing
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, 3), 255);
    std::remove(ora.c_str());
}
