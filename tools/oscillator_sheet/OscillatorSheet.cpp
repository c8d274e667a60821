// Draws a contact sheet of the 35 oscillator models: for each model and two
// parameter values, one cycle of the waveform (aligned on the phase start)
// and its spectrum, written as a PNG.
//
// Built with the project; run from the repository root:
//   build/tools/oscillator_sheet/nimbra_oscillator_sheet docs/oscillator-sheet.png

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "voice/Oscillator.h"

namespace {

using ostra::Oscillator;

// Half of this rate is about 19.6 kHz, the top of every spectrum plot; divided by 256 it gives the
// 153 Hz in the title.
constexpr double kSampleRate = 39215.686274509804;
// 256 samples per cycle: 153.2 Hz, so that cycles start on whole samples.
constexpr uint32_t kIncrement = 0x010000;
constexpr uint8_t kNote = 51;
constexpr int kCycle = 256;
// Must be a power of two, because SpectrumDb's FFT is radix 2 and does no padding.
constexpr int kSpectrumLength = 4096;

struct Rgb {
  uint8_t r, g, b;
};

// Paper is the canvas background, and panel, frame and grid make up each plot box.
constexpr Rgb kPaper{252, 251, 247};
constexpr Rgb kPanel{255, 255, 255};
constexpr Rgb kFrame{196, 200, 208};
constexpr Rgb kGrid{232, 234, 238};
constexpr Rgb kWave{26, 92, 160};
constexpr Rgb kSpectrum{196, 96, 28};
constexpr Rgb kText{34, 34, 40};

// A 5x7 capital font drawn for this sheet; each glyph is 7 rows of 5 bits.
struct Glyph {
  char c;
  // The value 16 is the leftmost of the 5 columns and 1 is the rightmost, matching the mask in
  // Canvas::Text.
  uint8_t rows[7];
};

// Looked up against upper-cased text; any character not listed draws nothing but still takes up
// its width.
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'=', {0, 0, 31, 0, 31, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {':', {0, 12, 12, 0, 12, 12, 0}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},      {' ', {0, 0, 0, 0, 0, 0, 0}},
};

// An in-memory RGB image filled with the paper colour. All drawing goes through Set, which drops
// pixels outside the canvas, so shapes and text may run past its edges.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height, kPaper) {}

  void Set(int x, int y, Rgb c) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) {
      pixels_[y * width_ + x] = c;
    }
  }
  // A zero or negative width or height draws nothing.
  void Fill(int x0, int y0, int w, int h, Rgb c) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        Set(x, y, c);
      }
    }
  }
  // A one-pixel outline whose corners are set twice; the box is w by h including the outline.
  void Frame(int x0, int y0, int w, int h, Rgb c) {
    for (int x = x0; x < x0 + w; ++x) {
      Set(x, y0, c);
      Set(x, y0 + h - 1, c);
    }
    for (int y = y0; y < y0 + h; ++y) {
      Set(x0, y, c);
      Set(x0 + w - 1, y, c);
    }
  }
  // Integer Bresenham line including both ends; err tracks the distance from the true line along
  // both axes. For example, (0,0) to (3,1) sets (0,0), (1,0), (2,1) and (3,1).
  void Line(int x0, int y0, int x1, int y1, Rgb c) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Set(x0, y0, c);
      if (x0 == x1 && y0 == y1) {
        return;
      }
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // Each character takes a 6 px step: the 5 px glyph plus one blank column. The text is not
  // wrapped, and Set clips anything that runs past the edge.
  void Text(int x, int y, const std::string& text, Rgb c) {
    for (char ch : text) {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      for (const Glyph& g : kFont) {
        if (g.c != u) {
          continue;
        }
        for (int row = 0; row < 7; ++row) {
          for (int col = 0; col < 5; ++col) {
            // 16 >> col tests the leftmost bit first, so column 0 is the glyph's left edge.
            if (g.rows[row] & (16 >> col)) {
              Set(x + col, y + row, c);
            }
          }
        }
      }
      x += 6;
    }
  }

  // Writes a minimal PNG by hand: each row gets a zero filter byte, the rows are deflated with
  // zlib at level 9, and the signature, IHDR, IDAT and IEND chunks follow. Returns false if
  // compression or opening fails, otherwise whether fclose succeeds.
  bool WritePng(const char* path) const {
    std::vector<uint8_t> raw;
    raw.reserve(height_ * (1 + 3 * width_));
    for (int y = 0; y < height_; ++y) {
      raw.push_back(0);  // no row filter
      for (int x = 0; x < width_; ++x) {
        const Rgb& p = pixels_[y * width_ + x];
        raw.insert(raw.end(), {p.r, p.g, p.b});
      }
    }
    // compressBound is zlib's worst-case output size; compress2 replaces packed_size with the real
    // length, and the buffer is then shrunk to it.
    uLongf packed_size = compressBound(raw.size());
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), raw.size(), 9) != Z_OK) {
      return false;
    }
    packed.resize(packed_size);

    FILE* f = std::fopen(path, "wb");
    if (!f) {
      return false;
    }
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(signature, 1, 8, f);
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
      const uint32_t n = static_cast<uint32_t>(data.size());
      const uint8_t length[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
      std::fwrite(length, 1, 4, f);
      std::fwrite(type, 1, 4, f);
      std::fwrite(data.data(), 1, data.size(), f);
      // The CRC covers the chunk type and data but not the length, as the PNG format requires;
      // every number in the file is big-endian.
      uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
      crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
      const uint8_t c[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
      std::fwrite(c, 1, 4, f);
    };
    auto be32 = [](uint32_t v) {
      return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    };
    std::vector<uint8_t> header = be32(width_);
    const std::vector<uint8_t> h = be32(height_);
    header.insert(header.end(), h.begin(), h.end());
    // Bit depth 8, colour type 2 (truecolour), then compression, filter and interlace methods all
    // 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return std::fclose(f) == 0;
  }

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// A new oscillator per call, so renders with the same settings start from the same state. It
// renders whole blocks until settle plus samples are covered, then drops the first settle samples
// and any excess past the end of the last block.
std::vector<uint8_t> RenderModel(uint8_t shape, uint8_t parameter, int settle, int samples) {
  // Static, so the pointer given to the oscillator stays valid for the whole render; every call
  // shares this one fixed value.
  static const uint16_t random_state = 0x6B00;
  Oscillator osc;
  osc.set_shape(shape);
  osc.set_parameter(parameter);
  osc.set_range(31);  // "Linear FM": 4:1
  osc.set_note(kNote);
  osc.set_increment(kIncrement);
  osc.set_random_state(&random_state);
  std::vector<uint8_t> out;
  uint8_t block[Oscillator::kBlockSize];
  // For example, a settle of 2048 plus a 256-sample cycle needs 2304 samples, rendered in as many
  // blocks as that takes.
  while (static_cast<int>(out.size()) < settle + samples) {
    osc.Render(block);
    out.insert(out.end(), block, block + Oscillator::kBlockSize);
  }
  return std::vector<uint8_t>(out.begin() + settle, out.begin() + settle + samples);
}

// Magnitude spectrum in dB (Hann window, radix-2 FFT), bins 0 … n/2.
std::vector<double> SpectrumDb(const std::vector<uint8_t>& x) {
  // n must be a power of two for the FFT below; the bins run from 0 to Fs/2 in steps of Fs/n.
  const int n = static_cast<int>(x.size());
  const double pi = std::acos(-1.0);
  double mean = 0.0;
  for (uint8_t s : x) {
    mean += s;
  }
  // Removing the mean keeps the unsigned samples' offset out of bin 0 and the low bins.
  mean /= n;
  std::vector<std::complex<double>> a(n);
  for (int i = 0; i < n; ++i) {
    // Hann window, 0 at both ends and 1 in the middle, to reduce leakage from a run that is not a
    // whole number of cycles.
    a[i] = (x[i] - mean) * (0.5 - 0.5 * std::cos(2.0 * pi * i / n));
  }
  // Bit-reversal reordering: for n = 8, index 1 (001) swaps with 4 (100); the i < j test swaps
  // each pair only once.
  for (int i = 1, j = 0; i < n; ++i) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(a[i], a[j]);
    }
  }
  // In-place butterflies, doubling the transform length each pass from 2 up to n.
  for (int len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * pi / len);
    for (int i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (int k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
  std::vector<double> db(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) {
    // The Hann window halves the average gain, so a sine of amplitude 127.5 peaks near n * 32, and
    // full scale reads about 0 dB. The 1e-9 keeps the log finite and puts silence at -180 dB.
    db[k] = 20.0 * std::log10(std::abs(a[k]) / (n * 32.0) + 1e-9);
  }
  return db;
}

constexpr int kPlotWidth = 200;
constexpr int kPlotHeight = 56;

void DrawWave(Canvas& canvas, int x0, int y0, const std::vector<uint8_t>& cycle) {
  canvas.Fill(x0, y0, kPlotWidth, kPlotHeight, kPanel);
  // Dotted centre line, every other pixel, for the midpoint of the sample range.
  const int mid = y0 + kPlotHeight / 2;
  for (int x = x0 + 1; x < x0 + kPlotWidth - 1; x += 2) {
    canvas.Set(x, mid, kGrid);
  }
  // Maps sample 0 to 3 px above the bottom and 255 to 3 px below the top, so the trace never
  // touches the frame.
  auto y_of = [&](uint8_t s) { return y0 + kPlotHeight - 3 - (s * (kPlotHeight - 6)) / 255; };
  const int n = static_cast<int>(cycle.size());
  int px = x0 + 2;
  int py = y_of(cycle[0]);
  for (int i = 1; i < n; ++i) {
    // Spreads the n samples over 195 px, from x0 + 2 to x0 + 197; for a 256-sample cycle, i = 255
    // lands on x0 + 197.
    const int x = x0 + 2 + (i * (kPlotWidth - 5)) / (n - 1);
    const int y = y_of(cycle[i]);
    canvas.Line(px, py, x, y, kWave);
    px = x;
    py = y;
  }
  canvas.Frame(x0, y0, kPlotWidth, kPlotHeight, kFrame);
}

void DrawSpectrum(Canvas& canvas, int x0, int y0, const std::vector<double>& db) {
  canvas.Fill(x0, y0, kPlotWidth, kPlotHeight, kPanel);
  // -20 dB grid lines from 0 down to -80 dB.
  constexpr double kFloor = -80.0;
  auto y_of = [&](double d) {
    // 0 dB maps to y0 + 2, and -80 dB or lower to y0 + 53; positive values clamp to the top. For
    // example, -40 dB gives t = 0.5, so y0 + 27.
    const double t = std::clamp(d / kFloor, 0.0, 1.0);
    return y0 + 2 + static_cast<int>(t * (kPlotHeight - 5));
  };
  // Draws grid lines at -20, -40 and -60 dB; the loop stops before the floor.
  for (int level = -20; level > kFloor; level -= 20) {
    for (int x = x0 + 1; x < x0 + kPlotWidth - 1; x += 2) {
      canvas.Set(x, y_of(level), kGrid);
    }
  }
  // Each column shows the loudest bin it covers (0 … Fs/2, linear).
  const int bins = static_cast<int>(db.size());
  for (int c = 0; c < kPlotWidth - 4; ++c) {
    // Column c covers bins lo to hi - 1 and skips bin 0. With 2049 bins and 196 columns, column 0
    // covers bins 1 to 10, and every column covers at least one bin.
    const int lo = 1 + (c * (bins - 1)) / (kPlotWidth - 4);
    const int hi = std::max(lo + 1, 1 + ((c + 1) * (bins - 1)) / (kPlotWidth - 4));
    // Starts below SpectrumDb's -180 dB floor, so any bin wins; the line is clamped to the bottom
    // anyway.
    double peak = -200.0;
    for (int k = lo; k < hi && k < bins; ++k) {
      peak = std::max(peak, db[k]);
    }
    // A vertical bar from the bottom up to the loudest bin in the column.
    canvas.Line(x0 + 2 + c, y0 + kPlotHeight - 3, x0 + 2 + c, y_of(peak), kSpectrum);
  }
  canvas.Frame(x0, y0, kPlotWidth, kPlotHeight, kFrame);
}

// Two parameter values that show what each model does.
void ParametersFor(uint8_t shape, uint8_t* a, uint8_t* b) {
  *a = 16;
  *b = 100;
  // The pair defaults to 16 and 100. The five shapes listed use 0 instead of 16, and the vowel
  // also uses 127 instead of 100.
  switch (shape) {
    case ostra::kShapeAnalogSquare:
    case ostra::kShapeQuadSawPad:
    case ostra::kShapeUserWavetable:
    case ostra::kShape8BitLand:
    case ostra::kShapeVowel:
      *a = 0;
      break;
    default:
      break;
  }
  if (shape == ostra::kShapeVowel) {
    *b = 127;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Without an argument, the sheet goes to the working directory.
  const char* path = argc > 1 ? argv[1] : "oscillator-sheet.png";
  constexpr int kColumns = 5;
  // Two plots of 200 px sit 4 px apart in each cell, and the remaining 20 px separate one cell
  // from the next.
  constexpr int kCellWidth = 2 * kPlotWidth + 24;
  // Two rows, each a 12 px label band plus a 56 px plot, under a 16 px title band.
  constexpr int kCellHeight = 2 * (kPlotHeight + 12) + 16;
  constexpr int kMargin = 16;
  constexpr int kHeader = 40;
  // Ceiling division, so a last row that is only partly filled still gets room.
  const int rows = (ostra::kNumOscillatorShapes + kColumns - 1) / kColumns;
  // The width is 32 + 5 * 424 = 2152 px.
  Canvas canvas(2 * kMargin + kColumns * kCellWidth, kHeader + kMargin + rows * kCellHeight);

  canvas.Text(kMargin, 12,
              "NIMBRA OSCILLATOR MODELS - ONE CYCLE AT 153 HZ AND ITS SPECTRUM 0-19.6 KHZ, 0 TO -80 DB",
              kText);

  for (int shape = 0; shape < ostra::kNumOscillatorShapes; ++shape) {
    const int x0 = kMargin + (shape % kColumns) * kCellWidth;
    const int y0 = kHeader + (shape / kColumns) * kCellHeight;
    canvas.Text(x0, y0, std::to_string(shape) + " " + ostra::kOscillatorShapeNames[shape], kText);
    uint8_t params[2];
    ParametersFor(static_cast<uint8_t>(shape), &params[0], &params[1]);
    for (int row = 0; row < 2; ++row) {
      const uint8_t p = params[row];
      // The label sits at py, and both plots start 9 px below it.
      const int py = y0 + 12 + row * (kPlotHeight + 12);
      canvas.Text(x0, py, "P=" + std::to_string(p), kText);
      // The vowel plays an octave below its phase rate: show its two cycles.
      const int cycle = shape == ostra::kShapeVowel ? 2 * kCycle : kCycle;
      // Settle a few cycles; 8 cycles of 256 samples start on a phase start.
      const std::vector<uint8_t> one_cycle =
          RenderModel(static_cast<uint8_t>(shape), p, 8 * kCycle, cycle);
      // The same settle as the cycle, so the FFT sees the same model state; it is 4096 samples
      // long for the power-of-two transform.
      const std::vector<uint8_t> long_run =
          RenderModel(static_cast<uint8_t>(shape), p, 8 * kCycle, kSpectrumLength);
      DrawWave(canvas, x0, py + 9, one_cycle);
      DrawSpectrum(canvas, x0 + kPlotWidth + 4, py + 9, SpectrumDb(long_run));
    }
  }
  // A failed write is reported on stderr with exit code 1.
  if (!canvas.WritePng(path)) {
    std::fprintf(stderr, "could not write %s\n", path);
    return 1;
  }
  return 0;
}
