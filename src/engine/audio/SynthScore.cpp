/*
 * Reads the text of a score line by line and turns it into instruments and timed notes. Outside a
 * block a line sets a score-wide value or opens an instrument, pattern or track; inside one, lines
 * go to that block until "end". Instrument lines change the score directly, while pattern and
 * track lines pile up as steps on an even time grid. Once the whole text is read, the steps of
 * each track become notes with start, length and frequency. Errors leave as a SynthError carrying
 * file and line.
 */
#include "engine/audio/SynthScore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace eng {
namespace {

// A Hold lengthens the notes already sounding, while a Rest ends them.
enum class StepKind { Note, Hold, Rest };
// One slot of the time grid. Several note numbers in one step form a chord that shares the
// velocity.
struct Step {
    StepKind kind = StepKind::Rest;
    std::vector<float> midi;  // note numbers, fractional after no transposition
    float velocity = 1;
};

// Good for one Run(), which moves the finished score out. The text and the file name are only
// referred to, so both must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}
    SynthScore Run();

  private:
    enum class Block { None, Instrument, Pattern, Track };

    // Throws, so code after a failed check may rely on the check having passed.
    [[noreturn]] void Fail(const std::string& msg) const {
        throw SynthError(fmt::format("{}:{}: {}", m_file, m_line, msg));
    }
    float Number(const std::string& word, float lo, float hi, const char* what) const;
    void Args(const std::vector<std::string>& w, size_t minArgs, size_t maxArgs) const;
    void TopLine(const std::vector<std::string>& w);
    void InstrumentLine(const std::vector<std::string>& w);
    void StepLine(const std::vector<std::string>& w, std::vector<Step>& out);
    Step NoteStep(const std::string& word) const;
    float NoteNumber(std::string_view name) const;
    void PatternRef(const std::string& word, std::vector<Step>& out) const;
    void CloseBlock();
    SynthTrack BuildTrack(const std::string& name, int instrument, const std::vector<Step>& steps);

    std::string_view m_text;
    const std::string& m_file;
    // Counted up before each line is handled, so the first line is 1.
    int m_line = 0;
    SynthScore m_score;
    bool m_tempoSet = false;
    Block m_block = Block::None;
    int m_blockLine = 0;
    std::string m_blockName;
    int m_trackInstrument = 0;
    // Steps of the open pattern or track; emptied when the next block opens.
    std::vector<Step> m_steps;
    std::map<std::string, std::vector<Step>> m_patterns;
    std::map<std::string, int> m_instrumentIndex;
    // Tracks stay as steps until the text ends, because their times depend on a tempo that may be
    // set further down.
    std::vector<std::pair<std::string, std::pair<int, std::vector<Step>>>> m_tracks;
};

// The whole word must be a number: "1.5x" fails because characters are left over. The parse itself
// accepts "inf" and "nan", so these are turned away separately; a nan would also slip through the
// range check, as both comparisons would be false.
float Parser::Number(const std::string& word, float lo, float hi, const char* what) const {
    float v = 0;
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v))
        Fail(fmt::format("{}: '{}' is not a number", what, word));
    if (v < lo || v > hi) Fail(fmt::format("{} {} is outside {} to {}", what, word, lo, hi));
    return v;
}

// The first word is the setting's own name and does not count as a value.
void Parser::Args(const std::vector<std::string>& w, size_t minArgs, size_t maxArgs) const {
    const size_t n = w.size() - 1;
    if (n < minArgs || n > maxArgs) {
        if (minArgs == maxArgs)
            Fail(fmt::format("'{}' takes {} value(s), found {}", w[0], minArgs, n));
        Fail(fmt::format("'{}' takes {} to {} values, found {}", w[0], minArgs, maxArgs, n));
    }
}

void Parser::TopLine(const std::vector<std::string>& w) {
    const std::string& d = w[0];
    if (d == "tempo") {
        Args(w, 1, 2);
        if (m_tempoSet) Fail("the tempo is already set");
        const float bpm = Number(w[1], 20, 400, "tempo");
        const float steps = w.size() > 2 ? Number(w[2], 1, 16, "steps per beat") : 4.f;
        if (steps != std::floor(steps)) Fail("steps per beat must be a whole number");
        // At 120 beats per minute and 4 steps per beat a step lasts 60 / 120 / 4 = 0.125 s.
        m_score.stepSeconds = 60.0 / bpm / steps;
        m_tempoSet = true;
    } else if (d == "step") {
        Args(w, 1, 1);
        // "tempo" and "step" set the same value, so a score may use just one of them, once.
        if (m_tempoSet) Fail("the tempo is already set");
        m_score.stepSeconds = Number(w[1], 0.005f, 2, "step");
        m_tempoSet = true;
    } else if (d == "loop") {
        Args(w, 0, 0);
        m_score.loop = true;
    } else if (d == "instrument") {
        Args(w, 1, 1);
        if (m_instrumentIndex.count(w[1])) Fail("instrument '" + w[1] + "' is defined twice");
        // Taken before the push, so the size is the index the new instrument is about to get.
        m_instrumentIndex[w[1]] = int(m_score.instruments.size());
        m_score.instruments.push_back({});
        m_score.instruments.back().name = w[1];
        m_block = Block::Instrument;
    } else if (d == "pattern") {
        Args(w, 1, 1);
        if (m_patterns.count(w[1])) Fail("pattern '" + w[1] + "' is defined twice");
        m_block = Block::Pattern;
    } else if (d == "track") {
        Args(w, 2, 2);
        auto it = m_instrumentIndex.find(w[2]);
        if (it == m_instrumentIndex.end()) Fail("unknown instrument '" + w[2] + "'");
        for (auto& t : m_tracks)
            if (t.first == w[1]) Fail("track '" + w[1] + "' is defined twice");
        m_trackInstrument = it->second;
        m_block = Block::Track;
    } else if (d == "end") {
        Fail("'end' without a block to close");
    } else {
        Fail("unknown word '" + d + "'");
    }
    // Only the three block words get here with a block open, and each has been checked to have a
    // name in w[1].
    if (m_block != Block::None) {
        m_blockLine = m_line;
        m_blockName = w[1];
        m_steps.clear();
    }
}

// The open instrument is the last one in the list, since no other can be added before its block
// closes. A setting left out keeps its default, and one given twice takes the later value.
void Parser::InstrumentLine(const std::vector<std::string>& w) {
    SynthInstrument& in = m_score.instruments.back();
    const std::string& d = w[0];
    if (d == "wave") {
        Args(w, 1, 1);
        static const std::map<std::string, Waveform> waves = {{"square", Waveform::Square},
                                                              {"saw", Waveform::Saw},
                                                              {"triangle", Waveform::Triangle},
                                                              {"sine", Waveform::Sine},
                                                              {"noise", Waveform::Noise}};
        auto it = waves.find(w[1]);
        if (it == waves.end())
            Fail("unknown wave '" + w[1] + "' (square, saw, triangle, sine or noise)");
        in.wave = it->second;
    } else if (d == "duty") {
        Args(w, 1, 1);
        in.duty = Number(w[1], 0.01f, 0.99f, "duty");
    } else if (d == "envelope") {
        Args(w, 4, 4);
        in.attack = Number(w[1], 0, 10, "attack");
        in.decay = Number(w[2], 0, 10, "decay");
        in.sustain = Number(w[3], 0, 1, "sustain");
        in.release = Number(w[4], 0, 10, "release");
    } else if (d == "volume") {
        Args(w, 1, 1);
        in.volume = Number(w[1], 0, 1, "volume");
    } else if (d == "pan") {
        Args(w, 1, 1);
        in.pan = Number(w[1], -1, 1, "pan");
    } else if (d == "lowpass") {
        Args(w, 1, 2);
        in.lowpass = Number(w[1], 20, 20000, "lowpass");
        if (w.size() > 2) in.resonance = Number(w[2], 0.3f, 10, "resonance");
    } else if (d == "sweep") {
        Args(w, 2, 2);
        in.sweepTo = Number(w[1], 20, 20000, "sweep");
        in.sweepTime = Number(w[2], 0.001f, 10, "sweep time");
    } else if (d == "slide") {
        Args(w, 2, 2);
        in.slide = Number(w[1], -48, 48, "slide");
        in.slideTime = Number(w[2], 0.001f, 10, "slide time");
    } else if (d == "vibrato") {
        Args(w, 2, 3);
        in.vibratoRate = Number(w[1], 0, 30, "vibrato rate");
        in.vibratoDepth = Number(w[2], 0, 12, "vibrato depth");
        if (w.size() > 3) in.vibratoDelay = Number(w[3], 0, 10, "vibrato delay");
    } else if (d == "tremolo") {
        Args(w, 2, 2);
        in.tremoloRate = Number(w[1], 0, 50, "tremolo rate");
        in.tremoloDepth = Number(w[2], 0, 1, "tremolo depth");
    } else if (d == "echo") {
        Args(w, 3, 3);
        in.echoDelay = Number(w[1], 0.01f, 2, "echo delay");
        in.echoFeedback = Number(w[2], 0, 0.9f, "echo feedback");
        in.echoMix = Number(w[3], 0, 1, "echo mix");
    } else {
        Fail("unknown instrument setting '" + d + "'");
    }
}

// Note numbers count semitones with C4 at 60: A4 is (4 + 1) * 12 + 9 = 69 and Bb3 is (3 + 1) * 12
// + 11 - 1 = 58. The octave belongs to the letter, so B#3 comes out at 60, the same as C4.
float Parser::NoteNumber(std::string_view name) const {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    auto bad = [&] { Fail(fmt::format("'{}' is not a note (like C4, F#5 or Bb3)", name)); };
    if (name.size() < 2) bad();
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') bad();
    int n = semis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        n++, i++;
    else if (name[i] == 'b')
        n--, i++;
    int octave = 0;
    bool negative = false;
    if (i < name.size() && name[i] == '-') negative = true, i++;
    // Exactly one digit must remain, so "C10" is refused, as is a name that ends after its
    // accidental or minus sign.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') bad();
    octave = (name[i] - '0') * (negative ? -1 : 1);
    return float((octave + 1) * 12 + n);
}

// Splits off the velocity first, then the chord: "C4+E4:0.5" gives the notes 60 and 64, both at
// 0.5. A stray "+" leaves an empty name, which NoteNumber() refuses.
Step Parser::NoteStep(const std::string& word) const {
    Step s;
    s.kind = StepKind::Note;
    std::string_view notes = word;
    if (auto colon = word.find(':'); colon != std::string::npos) {
        notes = std::string_view(word).substr(0, colon);
        s.velocity = Number(word.substr(colon + 1), 0, 1, "velocity");
    }
    size_t start = 0;
    while (true) {
        const size_t plus = notes.find('+', start);
        s.midi.push_back(NoteNumber(
            notes.substr(start, plus == std::string_view::npos ? notes.npos : plus - start)));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return s;
}

// Suffixes are cut from the end inwards: "@bass^-12*2" first yields the repeat count 2, then the
// transposition -12, then the name "bass".
void Parser::PatternRef(const std::string& word, std::vector<Step>& out) const {
    // @name[^transpose][*repeat]
    std::string name = word.substr(1);
    int repeat = 1;
    float transpose = 0;
    if (auto star = name.find('*'); star != std::string::npos) {
        repeat = int(Number(name.substr(star + 1), 1, 256, "repeat count"));
        name.resize(star);
    }
    if (auto caret = name.find('^'); caret != std::string::npos) {
        std::string t = name.substr(caret + 1);
        // The number parser takes no leading plus sign, so "^+5" has it removed here.
        if (!t.empty() && t[0] == '+') t.erase(0, 1);
        transpose = Number(t, -48, 48, "transposition");
        name.resize(caret);
    }
    // A pattern is stored only when its block closes, so it cannot refer to itself and expansion
    // always ends.
    auto it = m_patterns.find(name);
    if (it == m_patterns.end()) Fail("unknown pattern '" + name + "' (patterns must come first)");
    for (int r = 0; r < repeat; ++r)
        for (Step s : it->second) {
            // Works on a copy, so the stored pattern keeps its pitch for the next reference. Holds
            // and rests have no notes to move.
            for (float& m : s.midi) m += transpose;
            out.push_back(std::move(s));
        }
}

void Parser::StepLine(const std::vector<std::string>& w, std::vector<Step>& out) {
    for (const std::string& word : w) {
        // Bar lines are for the reader and take up no time.
        if (word == "|") continue;
        if (word == "-")
            out.push_back({StepKind::Hold, {}, 1});
        else if (word == ".")
            out.push_back({StepKind::Rest, {}, 1});
        else if (word[0] == '@')
            PatternRef(word, out);
        else
            out.push_back(NoteStep(word));
        // Checked after each word, so repeats of patterns within patterns cannot keep multiplying
        // the steps. This is a coarse bound using the step length known so far; Run() checks the
        // final length.
        if (double(out.size()) * m_score.stepSeconds > SynthScore::kMaxLength * 4)
            Fail("far too many steps");
    }
}

// Notes last until the next step that is not a Hold. With 0.125 s steps, "C4 - - ." gives one note
// from 0 lasting 0.375 s in a track of 0.5 s.
SynthTrack Parser::BuildTrack(const std::string& name, int instrument,
                              const std::vector<Step>& steps) {
    SynthTrack t;
    t.name = name;
    t.instrument = instrument;
    const double dt = m_score.stepSeconds;
    // Indices rather than pointers, since the list of notes may move in memory as it grows.
    std::vector<size_t> open;  // indices of the notes still held
    auto closeAt = [&](size_t k) {
        for (size_t i : open) t.notes[i].length = double(k) * dt - t.notes[i].start;
        open.clear();
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        // A Hold with no open note simply passes as silence.
        if (s.kind == StepKind::Hold) continue;
        closeAt(k);
        if (s.kind == StepKind::Note)
            for (float m : s.midi) {
                SynthNote n;
                n.start = double(k) * dt;
                // Each 12 note numbers double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
                // Fractional numbers from a transposition fall in between.
                n.frequency = 440.f * std::exp2((m - 69.f) / 12.f);
                n.velocity = s.velocity;
                open.push_back(t.notes.size());
                t.notes.push_back(n);
            }
    }
    // Notes still held after the last step end with the track.
    closeAt(steps.size());
    // Counts every step, so rests at the end lengthen the track.
    t.length = double(steps.size()) * dt;
    return t;
}

// An instrument needs no work here, as its lines were written straight into the score.
void Parser::CloseBlock() {
    if (m_block == Block::Pattern) m_patterns[m_blockName] = m_steps;
    if (m_block == Block::Track) m_tracks.push_back({m_blockName, {m_trackInstrument, m_steps}});
    m_block = Block::None;
}

SynthScore Parser::Run() {
    size_t pos = 0;
    // The last line needs no newline: its end is then the end of the text, which puts pos one past
    // the size and ends the loop.
    while (pos <= m_text.size()) {
        size_t nl = m_text.find('\n', pos);
        if (nl == std::string_view::npos) nl = m_text.size();
        std::string_view line = m_text.substr(pos, nl - pos);
        pos = nl + 1;
        ++m_line;
        // A comment starts with "#" at the start of a word ("F#5" is a note).
        for (size_t h = 0; h < line.size(); ++h)
            if (line[h] == '#' &&
                (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1])))) {
                line = line.substr(0, h);
                break;
            }
        std::vector<std::string> words;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
            if (j > i) words.emplace_back(line.substr(i, j - i));
            i = j;
        }
        if (words.empty()) continue;
        // While a block is open no line reaches TopLine(), so blocks cannot nest.
        if (m_block == Block::None) {
            TopLine(words);
        } else if (words[0] == "end") {
            Args(words, 0, 0);
            CloseBlock();
        } else if (m_block == Block::Instrument) {
            InstrumentLine(words);
        } else {
            StepLine(words, m_steps);
        }
    }
    if (m_block != Block::None) {
        // Points the error at the line that opened the block instead of the end of the text.
        m_line = m_blockLine;
        Fail("'" + m_blockName + "' is not closed with 'end'");
    }
    size_t notes = 0;
    for (auto& [name, rest] : m_tracks) {
        m_score.tracks.push_back(BuildTrack(name, rest.first, rest.second));
        notes += m_score.tracks.back().notes.size();
    }
    // A score whose tracks hold nothing but rests is refused too.
    if (notes == 0) Fail("no notes to play");
    if (m_score.length() > SynthScore::kMaxLength)
        Fail(fmt::format("the sound lasts {:.0f} s, more than {:.0f} s", m_score.length(),
                         SynthScore::kMaxLength));
    // A member is not moved out by a plain return, so the move is spelled out to avoid copying all
    // the notes.
    return std::move(m_score);
}

}  // namespace

SynthScore SynthScore::Parse(std::string_view text, const std::string& fileName) {
    return Parser(text, fileName).Run();
}

// Tracks play side by side, so the longest one decides; without tracks the length is 0.
double SynthScore::length() const {
    double len = 0;
    for (auto& t : tracks) len = std::max(len, t.length);
    return len;
}

}  // namespace eng
