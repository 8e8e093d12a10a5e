#pragma once
// The recipe of one clip as content/sounds.json writes it: layered voices (an oscillator with a pitch
// sweep, an envelope and a filter), or a short looping tune of note tracks played by such voices.
// Plain data; the Synthesizer turns it into samples and the SoundBank reads it from the file.

#include <string>
#include <vector>

namespace desktop {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack and decay in seconds from the start of the voice; the sustain level holds until the voice's
// gate ends, then the release fades it to silence.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

enum class FilterType { None, LowPass, HighPass, BandPass };

// The cutoff slides exponentially from `from` to `to` Hz over the voice.
struct Filter {
  FilterType type = FilterType::None;
  float from = 1000, to = 1000;
  float resonance = 0.7f;  // 0.5 soft to 10 ringing
};

struct Voice {
  Wave wave = Wave::Sine;
  float freqFrom = 440, freqTo = 440;  // Hz; the pitch slides exponentially between them
  float sweep = -1;                    // seconds the slide takes; negative: the whole gate
  float start = 0;                     // seconds after the clip starts (effects) or the note starts
  float length = 0.2f;                 // seconds the gate stays open (notes: the note's length)
  float gain = 0.5f;
  float duty = 0.5f;       // square waves: the share of the period spent high
  float vibratoHz = 0;     // pitch wobble
  float vibratoDepth = 0;  // in semitones
  Envelope envelope;
  Filter filter;
};

// One step of a track: the frequencies that start on it (a chord), held for `steps` steps; no
// frequencies is a rest. A note written "x" plays the instrument at its own pitch (drums).
struct NoteStep {
  std::vector<float> freqs;
  int steps = 1;
  bool ownPitch = false;
};

struct Track {
  Voice instrument;             // its freqFrom is the pitch the notes transpose from
  std::vector<NoteStep> notes;  // repeated until the tune's end
  int totalSteps = 0;
};

struct Music {
  float bpm = 120;
  int stepsPerBeat = 2;
  int steps = 0;  // the loop's length in steps: the longest track
  std::vector<Track> tracks;
};

struct SoundDefinition {
  std::string id;
  float gain = 1;
  bool isMusic = false;
  std::vector<Voice> voices;  // effects
  Music music;                // tunes

  // Seconds of sound: an effect's last voice with its release, or one pass of the tune.
  float Length() const;
};

}  // namespace desktop
