/*
 * Reads the clip recipes from JSON text and checks each value before the synthesizer gets to see
 * it. Mistakes fall in two classes: a document that cannot be used at all ends Parse with an error
 * text, while a mistake inside one clip is thrown from any depth of the helpers and caught in
 * Parse's loop, which records it and goes on with the next clip. Within a clip, ParseClip chooses
 * between music and effects and hands each instrument or voice to ParseVoice and each notes text
 * to ParseNotes, which gets its pitches from SoundBank::NoteFrequency. Load puts reading the file
 * in front of Parse.
 */
#include "desktop/audio/sound_bank.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/content/capped_json.h"
#include "engine/content/content_directory.h"

namespace desktop {
namespace {

using Json = nlohmann::json;

// A mistake in one clip: caught at the clip, which is then left out.
struct BadClip : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The finite check matters most for vibrato and env, whose values have no upper limit of their
// own.
float Number(const Json& j, std::string_view what) {
  if (!j.is_number()) throw BadClip(fmt::format("{} is not a number", what));
  const float value = j.get<float>();
  if (!std::isfinite(value)) throw BadClip(fmt::format("{} is not finite", what));
  return value;
}

// Both limits are inclusive. Only a missing key takes the fallback, which is not checked against
// the limits; a key that is present with null or a text is a mistake.
float NumberAt(const Json& object, const char* key, float fallback, float min, float max) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  const float value = Number(*it, key);
  if (value < min || value > max)
    throw BadClip(fmt::format("{} = {} is outside {} to {}", key, value, min, max));
  return value;
}

// A number or [from, to].
std::pair<float, float> Range(const Json& j, std::string_view what, float min, float max) {
  std::pair<float, float> r;
  if (j.is_array()) {
    if (j.size() != 2) throw BadClip(fmt::format("{} needs one number or [from, to]", what));
    r = {Number(j[0], what), Number(j[1], what)};
  } else {
    const float v = Number(j, what);
    // A single number fills both ends, so the value does not slide. A pair may also run downwards,
    // since from is not required to be the smaller.
    r = {v, v};
  }
  if (r.first < min || r.first > max || r.second < min || r.second > max) {
    throw BadClip(fmt::format("{} is outside {} to {}", what, min, max));
  }
  return r;
}

Wave ParseWave(const Json& j) {
  const std::string name = j.is_string() ? j.get<std::string>() : std::string();
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "triangle") return Wave::Triangle;
  if (name == "noise") return Wave::Noise;
  throw BadClip("wave must be sine, square, saw, triangle or noise");
}

Voice ParseVoice(const Json& j, float defaultLength) {
  if (!j.is_object()) throw BadClip("a voice is not an object");
  // Unknown keys are refused, so a misspelt field is reported instead of quietly leaving its
  // default in place. A new voice field has to be added here as well; "about" is accepted but not
  // read.
  static const std::array<std::string_view, 11> kKeys = {
      "wave", "freq", "sweep", "start", "length", "gain", "duty", "vibrato", "env", "filter", "about"};
  for (const auto& [key, value] : j.items()) {
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
      throw BadClip(fmt::format("\"{}\" is not a voice field", key));
    }
  }
  Voice v;
  v.wave = ParseWave(j.value("wave", Json("sine")));
  if (auto it = j.find("freq"); it != j.end()) std::tie(v.freqFrom, v.freqTo) = Range(*it, "freq", 1, 22000);
  // A negative sweep means the slide lasts the whole gate, and RenderVoice treats 0 the same way.
  v.sweep = NumberAt(j, "sweep", -1, -1, 60);
  v.start = NumberAt(j, "start", 0, 0, 60);
  v.length = NumberAt(j, "length", defaultLength, 0, 60);
  v.gain = NumberAt(j, "gain", 0.5f, 0, 4);
  v.duty = NumberAt(j, "duty", 0.5f, 0.01f, 0.99f);
  if (auto it = j.find("vibrato"); it != j.end()) {
    if (!it->is_array() || it->size() != 2) throw BadClip("vibrato needs [hz, semitones]");
    v.vibratoHz = Number((*it)[0], "vibrato");
    v.vibratoDepth = Number((*it)[1], "vibrato");
  }
  if (auto it = j.find("env"); it != j.end()) {
    if (!it->is_array() || it->size() != 4)
      throw BadClip("env needs four numbers [attack, decay, sustain, release]");
    v.envelope = {Number((*it)[0], "env"), Number((*it)[1], "env"), Number((*it)[2], "env"),
                  Number((*it)[3], "env")};
    if (v.envelope.attack < 0 || v.envelope.decay < 0 || v.envelope.release < 0 || v.envelope.sustain < 0 ||
        v.envelope.sustain > 1) {
      throw BadClip("env times must not be negative and the sustain lies in 0 to 1");
    }
  }
  if (auto it = j.find("filter"); it != j.end()) {
    if (!it->is_object()) throw BadClip("filter is not an object");
    const std::string type = it->value("type", std::string());
    // A missing type ends in the throw too, so a voice goes unfiltered only by having no "filter"
    // at all.
    v.filter.type = type == "lowpass"    ? FilterType::LowPass
                    : type == "highpass" ? FilterType::HighPass
                    : type == "bandpass" ? FilterType::BandPass
                                         : throw BadClip("filter type must be lowpass, highpass or bandpass");
    auto cutoff = it->find("cutoff");
    if (cutoff == it->end()) throw BadClip("filter needs a cutoff");
    // The lower limit also keeps the renderer's to / from ratio clear of a division by zero.
    std::tie(v.filter.from, v.filter.to) = Range(*cutoff, "cutoff", 20, 22000);
    v.filter.resonance = NumberAt(*it, "q", 0.7f, 0.1f, 20);
  }
  return v;
}

// Splits at whitespace, so bar lines need spaces around them. "C4+E4 - | r x" gives three entries:
// a chord held for 2 steps, a rest of 1 and an own-pitch hit of 1, 4 steps in total. A "-" after a
// rest lengthens the rest.
std::vector<NoteStep> ParseNotes(const std::string& text) {
  std::vector<NoteStep> notes;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token == "|") continue;
    if (token == "-") {
      if (notes.empty()) throw BadClip("a track cannot start with \"-\"");
      ++notes.back().steps;
      continue;
    }
    NoteStep step;
    if (token == "r" || token == ".") {
      notes.push_back(step);
      continue;
    }
    if (token == "x") {
      step.ownPitch = true;
      notes.push_back(step);
      continue;
    }
    size_t from = 0;
    // The <= lets a trailing plus be seen: for "C4+" the second round starts at 3, the token's
    // size, and gets an empty name, which is refused. With < the token would pass as plain C4.
    while (from <= token.size()) {
      const size_t plus = token.find('+', from);
      const std::string_view name =
          std::string_view(token).substr(from, plus == std::string::npos ? std::string::npos : plus - from);
      const auto freq = SoundBank::NoteFrequency(name);
      if (!freq) throw BadClip(fmt::format("\"{}\" is not a note", token));
      step.freqs.push_back(*freq);
      if (plus == std::string::npos) break;
      from = plus + 1;
    }
    notes.push_back(std::move(step));
  }
  return notes;
}

SoundDefinition ParseClip(const std::string& id, const Json& j) {
  if (!j.is_object()) throw BadClip("is not an object");
  SoundDefinition sound;
  sound.id = id;
  sound.gain = NumberAt(j, "gain", 1, 0, 4);
  // Music wins when a clip has both, and its voices are then not read.
  if (auto music = j.find("music"); music != j.end()) {
    sound.isMusic = true;
    Music& m = sound.music;
    m.bpm = NumberAt(*music, "bpm", 120, 20, 400);
    // Fractions are cut off, so 2.9 becomes 2; the minimum of 1 keeps the result from reaching 0.
    m.stepsPerBeat = static_cast<int>(NumberAt(*music, "stepsPerBeat", 2, 1, 16));
    auto tracks = music->find("tracks");
    if (tracks == music->end() || !tracks->is_array() || tracks->empty()) throw BadClip("music needs tracks");
    for (const Json& t : *tracks) {
      // The contains checks must come before t["notes"], because indexing a const object needs the
      // key to exist.
      if (!t.is_object() || !t.contains("instrument") || !t.contains("notes") || !t["notes"].is_string()) {
        throw BadClip("a track needs an instrument and a notes text");
      }
      Track track;
      // A track's instrument holds each note for the note's length unless its own length is shorter.
      track.instrument = ParseVoice(t["instrument"], 0);
      track.notes = ParseNotes(t["notes"].get<std::string>());
      for (const NoteStep& n : track.notes) track.totalSteps += n.steps;
      // Every entry lasts at least one step, so the total is 0 only when the text holds nothing
      // but bar lines and spaces.
      if (track.totalSteps == 0) throw BadClip("a track has no notes");
      // Tracks of 4 and 16 steps make a tune of 16; Render repeats the shorter one to fill it.
      m.steps = std::max(m.steps, track.totalSteps);
      m.tracks.push_back(std::move(track));
    }
    return sound;
  }
  auto voices = j.find("voices");
  if (voices == j.end() || !voices->is_array() || voices->empty()) throw BadClip("needs voices or music");
  for (const Json& v : *voices) sound.voices.push_back(ParseVoice(v, 0.2f));
  return sound;
}

}  // namespace

std::optional<float> SoundBank::NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 4) return std::nullopt;
  static constexpr std::string_view kLetters = "CDEFGAB";
  static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
  const size_t letter = kLetters.find(name[0]);
  if (letter == std::string_view::npos) return std::nullopt;
  int semitone = kSemitones[letter];
  size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // The length is compared first, so "C#" stops here before a character past its end is read. It
  // also makes the octave digit the last character.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, which is exactly 440 Hz. Bb5 gives 72 + 10 = 82,
  // about 932 Hz. Accidentals may cross the octave: Cb4 is 59, the same as B3.
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

// `error` is set only when the result is null, and `problems` is appended to, not cleared. An
// empty "clips" object still gives a bank, just one without clips.
std::optional<SoundBank> SoundBank::Parse(std::string_view text, std::string& error,
                                          std::vector<std::string>& problems) {
  std::string refusal;
  const std::optional<Json> parsed = engine::ParseContentJson<Json>(text, refusal);
  if (!parsed || !parsed->is_object()) {
    error = !parsed ? "sounds: " + refusal : "sounds: not a JSON object";
    return std::nullopt;
  }
  const Json& json = *parsed;
  auto clips = json.find("clips");
  if (clips == json.end() || !clips->is_object()) {
    error = "sounds: \"clips\" is missing";
    return std::nullopt;
  }
  SoundBank bank;
  for (const auto& [id, clip] : clips->items()) {
    try {
      // The clip is parsed in full before emplace runs, so a throw leaves no half-read entry
      // behind.
      bank.clips_.emplace(id, ParseClip(id, clip));
    } catch (const BadClip& bad) {
      problems.push_back(fmt::format("{}: {}", id, bad.what()));
    } catch (const Json::exception& bad) {
      problems.push_back(fmt::format("{}: {}", id, bad.what()));
    }
  }
  return bank;
}

std::optional<SoundBank> SoundBank::Load(std::string& error, std::vector<std::string>& problems) {
  const engine::ContentFile file = engine::ReadContentFile(kFile);
  if (!file.text) {
    error = file.error;
    return std::nullopt;
  }
  auto bank = Parse(*file.text, error, problems);
  if (!bank) error = fmt::format("{} ({})", error, file.path.string());
  return bank;
}

// The pointer refers into the bank's own map, so it must not outlive the bank. A clip left out for
// a mistake gives null, just like an id that was never written.
const SoundDefinition* SoundBank::Find(std::string_view id) const {
  auto it = clips_.find(id);
  return it != clips_.end() ? &it->second : nullptr;
}

}  // namespace desktop
