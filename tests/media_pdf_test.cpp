// Documents through the exports, checked by qpdf, pdfimages and pdfinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "orvcore.h"

namespace {

std::string tmp(const std::string& name) { return ::testing::TempDir() + "orv_pdf_" + std::to_string(getpid()) + "_" + name; }
bool exists(const std::string& path) { return std::ifstream(path).good(); }
bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int s = pclose(p);
        if (status) *status = s;
    }
    return out;
}

std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A 96 x 48 JPEG and a 48 x 96 PNG with transparent pixels.
struct PdfFixture : ::testing::Test {
    std::string jpg = tmp("a.jpg"), png = tmp("b.png");
    void SetUp() override {
        if (!haveTool("qpdf") || !haveTool("pdfimages") || !haveTool("pdfinfo")) GTEST_SKIP() << "qpdf/poppler missing";
        std::vector<uint8_t> rgb(96 * 48 * 3, 90), rgba(48 * 96 * 4, 200);
        for (size_t i = 3; i < rgba.size(); i += 8) rgba[i] = 0;
        ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 96, 48, jpg.c_str(), ".jpg", 96), 1);
        ASSERT_EQ(ORV_WriteToFileRGBA32(rgba.data(), 48, 96, png.c_str(), ".png", 0), 1);
        ORV_I2PDF_Reset();
    }
    void TearDown() override { ORV_I2PDF_Reset(); }
};

}  // namespace

TEST_F(PdfFixture, OnePageEachInTheBorderAndTheListedFilesDeleted) {
    std::string pdf = tmp("doc.pdf");
    std::remove(pdf.c_str());
    EXPECT_EQ(ORV_I2PDF_AddImage(jpg.c_str()), 1);
    EXPECT_EQ(ORV_I2PDF_AddImage(png.c_str()), 1);
    EXPECT_EQ(ORV_I2PDF_MakePDF(pdf.c_str()), 1);
    int status = -1;
    run("qpdf --check '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
    std::string list = run("pdfimages -list '" + pdf + "'");
    EXPECT_NE(list.find("image      96    48  rgb     3   8  jpeg"), std::string::npos) << list;
    EXPECT_NE(list.find("image      48    96  rgb     3   8  image"), std::string::npos) << list;
    EXPECT_NE(list.find("smask      48    96  gray    1   8  image"), std::string::npos) << list;
    // 96 dpi: 0.75 points per pixel, plus 20 points on each side.
    std::string info = run("pdfinfo -f 1 -l 2 '" + pdf + "'");
    EXPECT_NE(info.find("Page    1 size:  112 x 76 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  76 x 112 pts"), std::string::npos) << info;
    EXPECT_NE(fileText(pdf).find("0.7686 0.7686 0.7686 rg"), std::string::npos);
    EXPECT_FALSE(exists(jpg));
    EXPECT_FALSE(exists(png));
    // The reset forgot the list: the next document has nothing to show and is not made.
    std::string empty = tmp("empty.pdf");
    std::remove(empty.c_str());
    EXPECT_EQ(ORV_I2PDF_MakePDF(empty.c_str()), 1);
    EXPECT_FALSE(exists(empty));
}

TEST_F(PdfFixture, SlideShowOpensFullScreenWithTransitions) {
    std::string pdf = tmp("show.pdf");
    ORV_I2PDF_AddImage(jpg.c_str());
    ORV_I2PDF_AddImage(png.c_str());
    EXPECT_EQ(ORV_I2PDF_MakePDFSlideshow(pdf.c_str()), 1);
    int status = -1;
    run("qpdf --check '" + pdf + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
    std::string text = fileText(pdf);
    EXPECT_NE(text.find("/PageMode /FullScreen"), std::string::npos);
    size_t first = text.find("/Trans <<");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("/Trans <<", first + 1), std::string::npos);
    EXPECT_NE(text.find("/Dur 4"), std::string::npos);
    // A plain document after the show carries none of it.
    std::vector<uint8_t> rgb(16 * 16 * 3, 1);
    ORV_WriteToFileRGB24(rgb.data(), 16, 16, jpg.c_str(), ".jpg", 0);
    ORV_I2PDF_AddImage(jpg.c_str());
    std::string plain = tmp("plain.pdf");
    ORV_I2PDF_MakePDF(plain.c_str());
    EXPECT_EQ(fileText(plain).find("/Trans"), std::string::npos);
    EXPECT_EQ(fileText(plain).find("/FullScreen"), std::string::npos);
}

// Nothing is deleted unless the document was written: an unreadable image or an unwritable
// path makes no document and keeps every listed file; an earlier file at the path survives.
TEST_F(PdfFixture, FailedDocumentsDeleteNothing) {
    std::string junk = tmp("junk.png");
    std::ofstream(junk) << "not an image";
    std::string pdf = tmp("keep.pdf");
    std::ofstream(pdf) << "earlier";
    EXPECT_EQ(ORV_I2PDF_AddImage(tmp("missing.png").c_str()), 0);
    ORV_I2PDF_AddImage(jpg.c_str());
    ORV_I2PDF_AddImage(junk.c_str());
    EXPECT_EQ(ORV_I2PDF_MakePDF(pdf.c_str()), 1);
    EXPECT_EQ(fileText(pdf), "earlier");
    EXPECT_TRUE(exists(jpg));
    EXPECT_TRUE(exists(junk));

    ORV_I2PDF_AddImage(jpg.c_str());
    EXPECT_EQ(ORV_I2PDF_MakePDF("/nonexistent-dir/out.pdf"), 1);
    EXPECT_TRUE(exists(jpg));
}

// A document written over one of its own listed images is the one file not deleted after the
// write, however its path is spelled; the other listed images go as usual.
TEST_F(PdfFixture, ADocumentWrittenOverItsOwnImageIsKept) {
    const std::string link = tmp("link.pdf");
    const std::string spellings[] = {png, ::testing::TempDir() + "./" + png.substr(::testing::TempDir().size()), link};
    for (const std::string& out : spellings) {
        SCOPED_TRACE(out);
        std::vector<uint8_t> rgba(48 * 96 * 4, 200);
        ASSERT_EQ(ORV_WriteToFileRGBA32(rgba.data(), 48, 96, png.c_str(), ".png", 0), 1);
        std::vector<uint8_t> rgb(96 * 48 * 3, 90);
        ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 96, 48, jpg.c_str(), ".jpg", 96), 1);
        std::remove(link.c_str());
        ASSERT_EQ(symlink(png.c_str(), link.c_str()), 0);
        ORV_I2PDF_AddImage(jpg.c_str());
        ORV_I2PDF_AddImage(png.c_str());
        ORV_SetLastError("");
        EXPECT_EQ(ORV_I2PDF_MakePDF(out.c_str()), 1);
        EXPECT_STREQ(ORV_GetLastError(), "");
        EXPECT_EQ(fileText(png).substr(0, 5), "%PDF-") << "the document is gone";
        EXPECT_FALSE(exists(jpg));
    }
    std::remove(link.c_str());
    // A document that cannot be written says so (the result stays the reset's).
    std::vector<uint8_t> rgb(16 * 16 * 3, 1);
    ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 16, 16, jpg.c_str(), ".jpg", 0), 1);
    ORV_I2PDF_AddImage(jpg.c_str());
    EXPECT_EQ(ORV_I2PDF_MakePDF("/nonexistent-dir/out.pdf"), 1);
    EXPECT_STREQ(ORV_GetLastError(), "I2PDF_MakePDF Excpt");
    EXPECT_TRUE(exists(jpg));
}
