// Plays the initial patch headless: a short phrase of held keys, then the
// same keys through the arpeggiator, written as a 16-bit mono WAV at the
// voice core's internal rate (39216 Hz). The voice core's 8-bit output is
// scaled by the voice's amplifier level, ramped across each block as the
// engine does; the engine's filter is not part of this preview.
//
//   nimbra_render_demo [output.wav]      (default: nimbra-demo.wav)

#include <cstdint>
#include <cstdio>
#include <vector>

#include "voice/Part.h"
#include "voice/RandomState.h"

namespace {

constexpr int kBlockSize = 40;
constexpr uint32_t kWavRate = 39216;  // 39215.686… Hz rounded
constexpr double kBlocksPerSecond = 39215.686274509804 / kBlockSize;

class Demo {
 public:
  Demo() {
    // What an engine reset does to the part.
    part_.Init();
    part_.AttachRandomState(&random_);
    part_.AttachAudioRing(ring_, &write_index_);
    part_.UpdateLfoRate(0);
    part_.UpdateLfoRate(1);
  }

  ostra::Part& part() { return part_; }

  // Renders `seconds` of audio.
  void Run(double seconds) {
    const int blocks = static_cast<int>(seconds * kBlocksPerSecond + 0.5);
    for (int b = 0; b < blocks; ++b) {
      const uint16_t start = write_index_;
      part_.ProcessBlockInternal(true);
      const float target = part_.voice().vca_level() / 255.0f;
      const float step = (target - vca_previous_) / kBlockSize;
      for (int j = 0; j < kBlockSize; ++j) {
        const float x = (ring_[(start + j) & 511] - 128) / 128.0f;
        const float gain = vca_previous_ + (j + 1) * step;
        samples_.push_back(static_cast<int16_t>(x * gain * 0.8f * 32767.0f));
      }
      vca_previous_ = target;
    }
  }

  bool Write(const char* path) const {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
      return false;
    }
    const uint32_t data_bytes = static_cast<uint32_t>(samples_.size() * 2);
    auto u32 = [f](uint32_t v) {
      const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16),
                            uint8_t(v >> 24)};
      std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
      const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
      std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + data_bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kWavRate);
    u32(kWavRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data_bytes);
    for (int16_t s : samples_) {
      u16(static_cast<uint16_t>(s));
    }
    return std::fclose(f) == 0;
  }

 private:
  uint16_t random_ = ostra::kRandomStateReset;
  uint8_t ring_[512] = {};
  uint16_t write_index_ = 0;
  float vca_previous_ = 0.0f;
  ostra::Part part_;
  std::vector<int16_t> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "nimbra-demo.wav";
  Demo demo;
  ostra::Part& part = demo.part();
  demo.Run(0.05);  // let the envelope times settle

  // A phrase played directly: C E G E C, each key held for most of its
  // beat, the last one left to its release.
  const uint8_t phrase[] = {60, 64, 67, 64, 60};
  for (uint8_t note : phrase) {
    part.NoteOn(note, 100);
    demo.Run(0.3);
    part.NoteOff(note, 0);
    demo.Run(0.1);
  }
  demo.Run(0.8);

  // The arpeggiator at 120 BPM in sixteenths, up over two octaves.
  part.SetParameter(ostra::kAddressSequencer, ostra::kSeqModeArp);
  part.sequencer_settings().arpRange = 2;
  part.NoteOn(60, 100);
  part.NoteOn(64, 100);
  part.NoteOn(67, 100);
  demo.Run(3.0);
  part.NoteOff(60, 0);
  part.NoteOff(64, 0);
  part.NoteOff(67, 0);
  demo.Run(1.0);

  if (!demo.Write(path)) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  std::printf("wrote %s\n", path);
  return 0;
}
