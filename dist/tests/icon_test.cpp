// icon_test.cpp - every program icon reads on a light and on a dark panel, at every size: a fair
// part of it stands out from either background. The icons on both backgrounds also go into one
// picture (ICON_PANELS) for a human to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr const char* kPrograms[] = {"snake", "hanoi", "strahlbild"};
// A dark panel (as in most desktops' dark themes) and a light one.
constexpr unsigned kPanels[] = {0x202020, 0xF0F0F0};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

Image readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

std::string iconPath(const char* program, int size) {
  return std::string(ICON_DIR) + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
         "/apps/" + ICON_ID_PREFIX + "." + program + ".png";
}

int channel(unsigned rgb, int c) {
  return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF);
}

// The icon pixel over the panel's colour.
unsigned over(const unsigned char* p, unsigned panel) {
  unsigned rgb = 0;
  for (int c = 0; c < 3; ++c) {
    const int v = (p[c] * p[3] + channel(panel, c) * (255 - p[3]) + 127) / 255;
    rgb |= static_cast<unsigned>(v) << (16 - 8 * c);
  }
  return rgb;
}

int luminance(unsigned rgb) {
  return (299 * channel(rgb, 0) + 587 * channel(rgb, 1) + 114 * channel(rgb, 2)) / 1000;
}

TEST(Icons, EveryIconStandsOutOnALightAndADarkPanelAtEverySize) {
  // The picture for a human: a row per program, on the dark panel, then on the light one.
  int sheetWidth = 0;
  for (int size : kSizes) sheetWidth += size + 8;
  const int sheetHeight = 2 * 3 * (256 + 8);
  std::vector<unsigned char> sheet(static_cast<std::size_t>(sheetWidth) * sheetHeight * 4, 0xFF);
  for (int program = 0; program < 3; ++program) {
    int left = 0;
    for (int size : kSizes) {
      const Image icon = readPng(iconPath(kPrograms[program], size));
      ASSERT_EQ(icon.width, size) << iconPath(kPrograms[program], size);
      ASSERT_EQ(icon.height, size);
      for (int panel = 0; panel < 2; ++panel) {
        int standing = 0;
        const int top = (panel * 3 + program) * (256 + 8);
        for (int y = 0; y < size + 8; ++y) {
          for (int x = 0; x < size + 8; ++x) {
            unsigned rgb = kPanels[panel];
            const int ix = x - 4;
            const int iy = y - 4;
            if (ix >= 0 && iy >= 0 && ix < size && iy < size) {
              rgb = over(&icon.rgba[(static_cast<std::size_t>(iy) * size + ix) * 4], rgb);
              standing += std::abs(luminance(rgb) - luminance(kPanels[panel])) >= 48;
            }
            unsigned char* q =
                &sheet[(static_cast<std::size_t>(top + y) * sheetWidth + left + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(channel(rgb, c));
            q[3] = 0xFF;
          }
        }
        EXPECT_GE(standing * 100, 20 * size * size)
            << kPrograms[program] << " at " << size << " px on " << std::hex << kPanels[panel]
            << std::dec << ": only " << standing << " of " << size * size << " pixels stand out";
      }
      left += size + 8;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(sheetWidth);
  image.height = static_cast<png_uint_32>(sheetHeight);
  image.format = PNG_FORMAT_RGBA;
  EXPECT_TRUE(png_image_write_to_file(&image, ICON_PANELS, 0, sheet.data(), 0, nullptr));
}

}  // namespace
