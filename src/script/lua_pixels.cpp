// The pixel and colour functions of a Lua filter. Coordinates are arguments 1 and 2,
// truncated toward zero; a pixel is inside when 0 <= x < width and 0 <= y < height. Reads
// outside the page see transparent black (mask 0), writes outside do nothing. A channel
// byte b reads as b x 0.00392156862745098; a fraction v writes as
// clamp(truncate(v x 255), 0, 255). Colour models are the engine's own, so scripts, masks
// and filters agree to the bit. Nothing here raises a Lua error or allocates.
#include <cstring>

#include "colour/colour_models.h"
#include "core/page.h"
#include "script/lua_filter.h"
#include "script/lua_run.h"
#include "script/script_state.h"

namespace orv {
namespace {

constexpr double kMaskToUnit = 0.000015259021896696422;  // the double nearest 1/65535
constexpr double kThird = 0.3333333333333333;

// The pixel at arguments 1 and 2 of a buffer, or null off the page. The comparisons are made
// on the numbers themselves: any value above -1 truncates to 0 or more, and NaN is outside.
inline uint8_t* pixelAt(const LuaRun& r, const uint8_t* buf, lua_State* L) noexcept {
    const double x = lua_tonumber(L, 1), y = lua_tonumber(L, 2);
    if (!(x > -1.0 && x < r.width && y > -1.0 && y < r.height)) return nullptr;
    const size_t i = static_cast<size_t>(static_cast<int32_t>(y)) * static_cast<size_t>(r.width) +
                     static_cast<size_t>(static_cast<int32_t>(x));
    return const_cast<uint8_t*>(buf) + i * 4;
}

struct Rgba {
    uint8_t c[4] = {};
};
inline Rgba readPixel(lua_State* L) noexcept {
    const LuaRun& r = runOf(L);
    Rgba p;
    if (const uint8_t* q = pixelAt(r, r.readBuffer(), L)) std::memcpy(p.c, q, 4);
    return p;
}
inline uint8_t* writePixel(lua_State* L) noexcept {
    LuaRun& r = runOf(L);
    return pixelAt(r, r.dst, L);
}

inline uint8_t toByte(double v) noexcept {
    const double d = v * 255.0;
    if (!(d > 0.0)) return 0;  // negative, or NaN
    if (d >= 255.0) return 255;
    return static_cast<uint8_t>(static_cast<int32_t>(d));
}
inline double unit(uint8_t b) noexcept { return b * kByteToUnit; }
inline int push(lua_State* L, double a, double b, double c) noexcept {
    lua_pushnumber(L, a);
    lua_pushnumber(L, b);
    lua_pushnumber(L, c);
    return 3;
}
// Negative and NaN become 0, then values above hi become hi.
inline double clampHigh(double v, double hi) noexcept {
    if (!(v >= 0.0)) return 0.0;
    return v > hi ? hi : v;
}
inline void storeRgb(uint8_t* p, uint8_t r, uint8_t g, uint8_t b) noexcept {
    p[0] = r, p[1] = g, p[2] = b;
}

// The colour models, a row each: N numbers, from() the pixel's colour as those numbers,
// to() the colour those numbers (Lua arguments 3 ..) write. Alpha is left to get_alpha and
// set_alpha.
struct ValueModel {  // the mean of the three channel fractions; writes grey
    static constexpr int N = 1;
    static void from(const Rgba& p, double o[N]) noexcept {
        o[0] = (unit(p.c[0]) + unit(p.c[1]) + unit(p.c[2])) * kThird;
    }
    static void to(const double in[N], uint8_t& r, uint8_t& g, uint8_t& b) noexcept { r = g = b = toByte(in[0]); }
};
struct RgbModel {
    static constexpr int N = 3;
    static void from(const Rgba& p, double o[N]) noexcept {
        o[0] = unit(p.c[0]), o[1] = unit(p.c[1]), o[2] = unit(p.c[2]);
    }
    static void to(const double in[N], uint8_t& r, uint8_t& g, uint8_t& b) noexcept {
        r = toByte(in[0]), g = toByte(in[1]), b = toByte(in[2]);
    }
};
// h in degrees, or -1 without hue (then s is 0); writes h to 0..359, s and v to 0..1
// (negatives 0).
struct HsvModel {
    static constexpr int N = 3;
    static void from(const Rgba& p, double o[N]) noexcept { RgbToHsv(p.c[0], p.c[1], p.c[2], o[0], o[1], o[2]); }
    static void to(const double in[N], uint8_t& r, uint8_t& g, uint8_t& b) noexcept {
        HsvToRgb(clampHigh(in[0], 359.0), clampHigh(in[1], 1.0), clampHigh(in[2], 1.0), r, g, b);
    }
};
struct HslModel {  // as HSV
    static constexpr int N = 3;
    static void from(const Rgba& p, double o[N]) noexcept { RgbToHsl(p.c[0], p.c[1], p.c[2], o[0], o[1], o[2]); }
    static void to(const double in[N], uint8_t& r, uint8_t& g, uint8_t& b) noexcept {
        HslToRgb(clampHigh(in[0], 359.0), clampHigh(in[1], 1.0), clampHigh(in[2], 1.0), r, g, b);
    }
};
struct LabModel {  // no clamping of the inputs; the conversion clamps each byte
    static constexpr int N = 3;
    static void from(const Rgba& p, double o[N]) noexcept {
        double x, y, z;
        RgbToXyz(p.c[0], p.c[1], p.c[2], x, y, z);
        XyzToLab(x, y, z, o[0], o[1], o[2]);
    }
    static void to(const double in[N], uint8_t& r, uint8_t& g, uint8_t& b) noexcept {
        LabToRgb(in[0], in[1], in[2], r, g, b);
    }
};
struct CmykModel {  // no clamping: the conversion keeps the low 8 bits of each truncated byte
    static constexpr int N = 4;
    static void from(const Rgba& p, double o[N]) noexcept {
        CmyToCmyk(1.0 - unit(p.c[0]), 1.0 - unit(p.c[1]), 1.0 - unit(p.c[2]), o[0], o[1], o[2], o[3]);
    }
    static void to(const double in[N], uint8_t& r, uint8_t& g, uint8_t& b) noexcept {
        CmykToRgb(in[0], in[1], in[2], in[3], r, g, b);
    }
};

template <class Model>
int getModel(lua_State* L) {
    double o[Model::N];
    Model::from(readPixel(L), o);
    for (double v : o) lua_pushnumber(L, v);
    return Model::N;
}
template <class Model>
int setModel(lua_State* L) {
    if (uint8_t* p = writePixel(L)) {
        double in[Model::N];
        for (int i = 0; i < Model::N; ++i) in[i] = lua_tonumber(L, 3 + i);
        uint8_t r, g, b;
        Model::to(in, r, g, b);
        storeRgb(p, r, g, b);
    }
    return 0;
}

int getAlpha(lua_State* L) {
    lua_pushnumber(L, unit(readPixel(L).c[3]));
    return 1;
}
int setAlpha(lua_State* L) {
    if (uint8_t* p = writePixel(L)) p[3] = toByte(lua_tonumber(L, 3));
    return 0;
}
int getRgba(lua_State* L) {
    const int n = getModel<RgbModel>(L);
    lua_pushnumber(L, unit(readPixel(L).c[3]));
    return n + 1;
}
int setRgba(lua_State* L) {
    setModel<RgbModel>(L);
    if (uint8_t* p = writePixel(L)) p[3] = toByte(lua_tonumber(L, 6));
    return 0;
}

// The selection plane's value at the pixel, or null off the page or without a plane.
inline uint16_t* maskAt(lua_State* L) noexcept {
    LuaRun& r = runOf(L);
    if (r.page.mask.size() < r.page.pixelCount()) return nullptr;
    const double x = lua_tonumber(L, 1), y = lua_tonumber(L, 2);
    if (!(x > -1.0 && x < r.width && y > -1.0 && y < r.height)) return nullptr;
    return r.page.mask.data() + static_cast<size_t>(static_cast<int32_t>(y)) * static_cast<size_t>(r.width) +
           static_cast<size_t>(static_cast<int32_t>(x));
}
int getMask(lua_State* L) {
    const uint16_t* m = maskAt(L);
    lua_pushnumber(L, m ? *m * kMaskToUnit : 0.0);
    return 1;
}
// The low 16 bits of truncate(m x 65535), no clamping: 1 stores 65535, 0.5 stores 32767.
int setMask(lua_State* L) {
    if (uint16_t* m = maskAt(L)) *m = static_cast<uint16_t>(truncWrap32(lua_tonumber(L, 3) * 65535.0));
    return 0;
}

// A brush colour: the high byte of each 16-bit component as a fraction.
int pushColour(lua_State* L, const uint16_t c[3]) {
    return push(L, unit(static_cast<uint8_t>(c[0] >> 8)), unit(static_cast<uint8_t>(c[1] >> 8)), unit(static_cast<uint8_t>(c[2] >> 8)));
}
int getColor(lua_State* L) { return pushColour(L, runOf(L).env.currentColor); }
template <int Bank>
int getBank(lua_State* L) {
    return pushColour(L, runOf(L).env.colorBanks[Bank]);
}

constexpr LuaFunction kPixelFunctions[] = {
    {"get_value", getModel<ValueModel>}, {"set_value", setModel<ValueModel>},
    {"get_rgb", getModel<RgbModel>},     {"set_rgb", setModel<RgbModel>},
    {"get_hsv", getModel<HsvModel>},     {"set_hsv", setModel<HsvModel>},
    {"get_hsl", getModel<HslModel>},     {"set_hsl", setModel<HslModel>},
    {"get_lab", getModel<LabModel>},     {"set_lab", setModel<LabModel>},
    {"get_cmyk", getModel<CmykModel>},   {"set_cmyk", setModel<CmykModel>},
    {"get_alpha", getAlpha}, {"set_alpha", setAlpha}, {"get_rgba", getRgba},     {"set_rgba", setRgba},
    {"get_mask", getMask},   {"set_mask", setMask},   {"get_color", getColor},   {"get_color1", getBank<0>},
    {"get_color2", getBank<1>}, {"get_color3", getBank<2>}, {"get_color4", getBank<3>},
};

}  // namespace

void registerPixelFunctions(lua_State* L, LuaRun& run) { registerAll(L, run, kPixelFunctions); }

}  // namespace orv
