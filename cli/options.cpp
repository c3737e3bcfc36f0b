// The option table of reelbo-report, the parse of the arguments and the checks that need
// no file; the help text is made from the same table.
#include "cli/options.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/text.h"
#include "presets/presets.h"
#include "report/plays.h"
#include "reelbo_version.h"

namespace cli {

namespace {

// One option of the command line.
struct Option {
  const char* name;       // "--ini"; "KEY=VALUE" stands for the settings arguments
  const char* alias;      // another spelling, or null
  const char* argument;   // the name of the argument that follows it ("FILE"), or null for a flag
  unsigned modes;         // the modes it goes with (bits of Mode); 0: it acts alone, at once
  unsigned selects;       // the mode it selects, or 0
  void (*take)(Options& options, const char* argument);  // stores it in the record, or null
  const char* help;       // its lines in the help text, "\n" between lines of at most 59 columns
  bool writes = false;    // its argument is a file the program writes: no two such may name one file
  bool reads = false;     // its argument is a file the program reads: no file written may name it
};

// The option table: the parse, the checks of which option goes with which mode and the
// help text all read it. To add an option: a row here (in the order the help lists it),
// a field in Options (options.h) that take fills, the checks of its value in
// ValidateOptions below, and its use in main.cpp. An option that goes with a mode not
// its own is refused by ValidateOptions without more code, and so are two options marked
// writes that name one file and an option marked writes that names a file one marked
// reads names.
const Option kOptions[] = {
    {"--ini", nullptr, "FILE", kReport | kStats | kPlays | kEstimate, 0,
     [](Options& o, const char* a) { o.iniPath = a; },
     "read the settings from an INI file of the dialog first;\n"
     "KEY=VALUE arguments then change them",
     false, true},
    {"KEY=VALUE", nullptr, nullptr, kReport | kStats | kPlays | kEstimate, 0, nullptr,
     "set a key of the settings (the keys above); later\n"
     "arguments win"},
    {"--presets", nullptr, "FILE", kReport | kListPresets | kStats | kPlays | kEstimate, 0,
     [](Options& o, const char* a) { o.presetsPath = a; },
     "the preset file (default: preset.dat beside this program)",
     false, true},
    {"--sjis", nullptr, nullptr, kReport | kListPresets, 0,
     [](Options& o, const char*) { o.sjis = true; },
     "write to standard output as Shift-JIS bytes (default:\n"
     "UTF-8)"},
    {"-o", nullptr, "FILE", kReport | kStats, 0,
     [](Options& o, const char* a) { o.outPath = a; },
     "write the report's exact Shift-JIS bytes to FILE (with\n"
     "--stats: the JSON object)",
     true},
    {"--svg", nullptr, "FILE", kReport, 0,
     [](Options& o, const char* a) { o.svgPath = a; },
     "also write the chart of the procedure to FILE (an SVG\n"
     "image, UTF-8); the report is still written as the other\n"
     "arguments say, and neither file is written unless both\n"
     "can be",
     true},
    {"--svg-width", nullptr, "PX", kReport, 0,
     [](Options& o, const char* a) { o.svgWidthText = a; },
     "with --svg: draw the chart for a phone screen PX CSS\n"
     "pixels wide (below 720, 240 at least), its texts 12 px\n"
     "or more at that width; 0 or 720 and more: the desktop\n"
     "picture (the default)"},
    {"--list-presets", nullptr, nullptr, kListPresets, kListPresets, nullptr,
     "print the preset entries, one a line, in the selector's\n"
     "order"},
    {"--stats", nullptr, nullptr, kStats, kStats, nullptr,
     "print, as one JSON object, how often the judge sub-role\n"
     "criterion of the chosen entry (bPreset=1 szPreset=TEXT)\n"
     "passes and fails, and its sequential test"},
    {"--tally", nullptr, "K/N", kStats, 0,
     [](Options& o, const char* a) { o.tallyText = a; },
     "with --stats: also judge K appearances of the sub-roles\n"
     "in N trials"},
    {"--records", nullptr, "FILE", kStats | kEstimate, 0,
     [](Options& o, const char* a) { o.recordsPath = a; },
     "with --stats: judge the tally of each play record of the\n"
     "entry in FILE, a records file the web page exported\n"
     "(docs/records.md); one JSON line a record, its figures\n"
     "under the options --prior, --alpha, --beta and\n"
     "--max-trials as --tally takes them (without --prior: the\n"
     "prior the page kept for the entry, else 0.5); with\n"
     "--estimate: one estimate a record, from its entry's\n"
     "machine and its tally",
     false, true},
    {"--entry", nullptr, "TEXT", kStats, 0,
     [](Options& o, const char* a) { o.entryText = a; },
     "with --records: the preset entry TEXT (as bPreset=1\n"
     "szPreset=TEXT)"},
    {"--plays", nullptr, "N", kPlays, kPlays,
     [](Options& o, const char* a) { o.playsText = a; },
     "print plays 1 to N (at most 10000) of each BIG-end\n"
     "procedure of the report as JSON lines: what to insert\n"
     "and bet, the judge CR range and the displays whose\n"
     "judge play it is, as the test-play listing shows them"},
    {"--prior", nullptr, "P", kStats, 0,
     [](Options& o, const char* a) { o.priorText = a; },
     "with --stats: the prior probability of the target setting\n"
     "(the hall's share of it), 0 < P < 1 (default 0.5)"},
    {"--alpha", nullptr, "A", kStats, 0,
     [](Options& o, const char* a) { o.alphaText = a; },
     "with --stats: the sequential test's and the designed\n"
     "rule's chance to pass the compared setting,\n"
     "1e-300 <= A < 0.5 (default 0.05)"},
    {"--beta", nullptr, "B", kStats, 0,
     [](Options& o, const char* a) { o.betaText = a; },
     "with --stats: their chance to fail the target setting,\n"
     "1e-300 <= B < 0.5 (default 0.05)"},
    {"--max-trials", nullptr, "M", kStats, 0,
     [](Options& o, const char* a) { o.maxTrialsText = a; },
     "with --stats: the sequential test ends undecided after M\n"
     "trials, 1 <= M <= 2^53 (default 3 x minTrials)"},
    {"--svg-oc", nullptr, "FILE", kStats, 0,
     [](Options& o, const char* a) { o.ocPath = a; },
     "with --stats: also write the chance to pass against the\n"
     "true rate of the three rules to FILE (an SVG image)",
     true},
    {"--estimate", nullptr, nullptr, kEstimate, kEstimate, nullptr,
     "print, as one JSON object, the chance of each of the\n"
     "machine's six settings from the counts at the machine and\n"
     "the judge tallies, under the hall's prior"},
    {"--machine", nullptr, "NAME", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.machineText = a; },
     "with --estimate: the machine of the preset file named NAME\n"
     "(else the one of bPreset=1 szPreset=ENTRY)"},
    {"--games", nullptr, "G", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.gamesText = a; },
     "with --estimate: the games played (as the data lamp shows)"},
    {"--count", nullptr, "LABEL=K", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.countTexts.push_back(a); },
     "with --estimate: K games of the counted element LABEL (as\n"
     "in its ;@rate line); repeatable"},
    {"--judge", nullptr, "ENTRY=K/N", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.judgeTexts.push_back(a); },
     "with --estimate: K judge sub-roles in N judge plays of the\n"
     "preset entry ENTRY; repeatable"},
    {"--prior-pattern", nullptr, "P", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.patternText = a; },
     "with --estimate: the hall's prior, even (the default),\n"
     "normal or event (published players' examples)"},
    {"--prior-shares", nullptr, "P1,...,P6", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.sharesText = a; },
     "with --estimate: the hall's prior as six shares, 0 or\n"
     "more, normalised over the machine's settings"},
    {"--play-on", nullptr, "N", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.playOnText = a; },
     "with --estimate: the expected coins and yen of N more games"},
    {"--coin-yen", nullptr, "Y", kEstimate, 0,
     [](Options& o, const char* a) { o.estimate.coinYenText = a; },
     "with --estimate: the yen of one coin (default 20)"},
    {"--json", nullptr, nullptr, kListPresets, 0,
     [](Options& o, const char*) { o.estimate.json = true; },
     "with --list-presets: print each machine as a JSON line\n"
     "(UTF-8): its settings, counted elements, payout and bet"},
    {"--help", "-h", nullptr, 0, 0,
     [](Options& o, const char*) { o.request = Request::kHelp; },
     "show this text"},
    {"--version", nullptr, nullptr, 0, 0,
     [](Options& o, const char*) { o.request = Request::kVersion; },
     "print the program's name and version"},
};
static_assert(std::size(kOptions) <= 64, "Options::given has a bit per row");

// The most plays --plays prints: the test-play listing's bound.
constexpr int64_t kMaxPlays = report::kMaxTestPlays;

// Every mode, in the order the usage lines show them. A new mode is a bit of Mode, a
// row that selects it, and a place here.
const Mode kModes[] = {kReport, kListPresets, kStats, kPlays, kEstimate};

// The KEY=VALUE row: the one whose name is no option's.
bool IsAssignmentRow(const Option& o) { return o.name[0] != '-'; }

unsigned AssignmentRow() {
  for (const Option& o : kOptions) {
    if (IsAssignmentRow(o)) return static_cast<unsigned>(&o - kOptions);
  }
  return 0;
}

const Option* FindOption(std::string_view name) {
  for (const Option& o : kOptions) {
    if (IsAssignmentRow(o)) continue;
    if (name == o.name || (o.alias != nullptr && name == o.alias)) return &o;
  }
  return nullptr;
}

unsigned RowOf(const Option& o) { return static_cast<unsigned>(&o - kOptions); }

// The option that selects mode, by which messages name the mode.
const char* ModeName(unsigned mode) {
  for (const Option& o : kOptions) {
    if (o.selects == mode) return o.name;
  }
  return "the report";
}

// "the report and --stats": the modes of a row, for messages.
std::string ModesText(unsigned modes) {
  std::string text;
  for (Mode m : kModes) {
    if ((modes & m) == 0) continue;
    if (!text.empty()) text += " and ";
    text += ModeName(m);
  }
  return text;
}

// The keys an argument may set: every key of the settings but the window's position.
bool IsArgumentKey(const settings::Key& k) { return k.held != settings::Held::kWindowPosition; }

// A whole number in signed 32-bit range: optional sign, then decimal digits only.
bool ParseWholeNumber(std::string_view text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// A tally "K/N" of whole numbers, 0 <= K <= N <= stats::kMaxTallyTrials.
bool ParseTally(std::string_view text, stats::Tally& tally) {
  size_t slash = text.find('/');
  int32_t k = 0, n = 0;
  if (slash == std::string_view::npos || !ParseWholeNumber(text.substr(0, slash), k) ||
      !ParseWholeNumber(text.substr(slash + 1), n)) {
    return false;
  }
  tally = {k, n};
  return stats::IsValidTally(tally);
}

// A decimal number as people write it: digits with an optional fraction and exponent
// ("0.05", ".1", "5e-2"); no sign, no blanks, no hexadecimal, no NaN or infinity.
bool ParseDecimal(std::string_view text, double& value) {
  size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  // strtod reads the C locale's decimal point, which the program keeps.
  value = std::strtod(std::string(text).c_str(), nullptr);
  return std::isfinite(value);
}

// A count 1..limit of decimal digits.
bool ParseCount(std::string_view text, int64_t limit, int64_t& value) {
  if (text.empty() || text.size() > 19) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > limit) return false;
  value = v;
  return true;
}

// The statistics' options, each checked against its range.
std::string CheckStatsOptions(const Options& options, stats::StatsOptions& out) {
  struct Rate {
    const char* text;
    const char* name;
    double* value;
    double below;  // the value must lie strictly between 0 and this
  };
  for (const Rate& r : {Rate{options.priorText, "--prior", &out.prior, 1.0},
                        Rate{options.alphaText, "--alpha", &out.alpha, 0.5},
                        Rate{options.betaText, "--beta", &out.beta, 0.5}}) {
    if (r.text == nullptr) continue;
    double v = 0;
    if (!ParseDecimal(r.text, v) || !(v > 0 && v < r.below)) {
      return std::string(r.name) + " needs a number strictly between 0 and " + (r.below == 1.0 ? "1" : "0.5") +
             ": " + r.text;
    }
    if (r.value != &out.prior && v < stats::kLeastLevel) {
      return std::string(r.name) + " is below 1e-300, the least level the figures can be computed for: " + r.text;
    }
    *r.value = v;
  }
  if (options.maxTrialsText != nullptr && !ParseCount(options.maxTrialsText, stats::kMaxSprtTrials, out.maxTrials)) {
    return std::string("--max-trials needs a whole number 1 <= M <= 9007199254740992: ") + options.maxTrialsText;
  }
  return {};
}

// One KEY=VALUE argument checked against the settings keys.
std::string CheckAssignment(std::string_view arg, Assignment& out) {
  size_t eq = arg.find('=');
  std::string_view key = arg.substr(0, eq), value = arg.substr(eq + 1);
  const settings::Key* found = settings::FindKey(key);
  if (found == nullptr || !IsArgumentKey(*found)) return "unknown key: " + std::string(key);
  out.key = found;
  if (found->number != nullptr) {
    if (!ParseWholeNumber(value, out.number)) return "not a whole number: " + std::string(arg);
    return {};
  }
  // szPreset, the one text: UTF-8 here, Shift-JIS in the record.
  if (!platform::Utf8ToCp932(value, out.text)) {
    return "szPreset is no text of Shift-JIS characters: " + std::string(value);
  }
  constexpr size_t kMaxBytes = sizeof settings::Settings{}.szPreset - 1;
  if (out.text.size() > kMaxBytes) return "szPreset is longer than " + std::to_string(kMaxBytes) + " bytes";
  return {};
}

// Whether two file names name one file: the same file when both exist (device and
// inode), else the same path once made absolute and normal.
bool SameFile(const char* a, const char* b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
  const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec);
  if (ec) return false;
  const std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec);
  return !ec && pa == pb;
}

// Notes the file an option writes or reads in files; given again, the option's last file
// counts.
void NoteFile(std::vector<OutputFile>& files, const char* option, const char* path) {
  for (OutputFile& f : files) {
    if (f.option == option) {
      f.path = path;
      return;
    }
  }
  files.push_back({option, path});
}

// Whether a file read and a file written are one file that writing would replace: a
// device or a FIFO both read and written (--ini /dev/null -o /dev/null) is written in
// place and replaces nothing.
bool OutputReplacesInput(const char* input, const char* output) {
  if (!SameFile(input, output)) return false;
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(output, ec);
  return ec || !std::filesystem::exists(st) || std::filesystem::is_regular_file(st);
}

// No two files written are one, and no file written is one that is read (the INI file,
// the preset file, the records file: each may be the only copy): replaced, it would be
// lost. The preset file read when --presets is not given counts as read.
std::string CheckFilesApart(const Options& options) {
  std::vector<OutputFile> inputs = options.inputs;
  std::string defaultPresets;
  if (options.presetsPath == nullptr && !options.outputs.empty()) {
    defaultPresets = presets::PresetFilePath().string();
    if (!defaultPresets.empty()) inputs.push_back({"the preset file", defaultPresets.c_str()});
  }
  for (size_t i = 0; i < options.outputs.size(); ++i) {
    const OutputFile& a = options.outputs[i];
    for (size_t j = i + 1; j < options.outputs.size(); ++j) {
      const OutputFile& b = options.outputs[j];
      if (SameFile(a.path, b.path)) return std::string(a.option) + " and " + b.option + " name the same file: " + b.path;
    }
    for (const OutputFile& in : inputs) {
      if (OutputReplacesInput(in.path, a.path)) {
        return std::string(a.option) + " and " + in.option + " name the same file: " + a.path;
      }
    }
  }
  return {};
}

// "[--ini FILE]", "[KEY=VALUE ...]", "--stats": an option as the usage lines show it.
std::string Synopsis(const Option& o, bool optional) {
  std::string text = o.name;
  if (o.argument != nullptr) text += std::string(" ") + o.argument;
  if (IsAssignmentRow(o)) text += " ...";
  return optional ? "[" + text + "]" : text;
}

// Appends words to text as lines of at most 79 columns; a new line starts with indent.
void AppendFilled(std::string& text, const std::vector<std::string>& words, const std::string& indent) {
  size_t column = text.size() - (text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  for (const std::string& w : words) {
    if (column + 1 + w.size() > 79) {
      text += "\n" + indent;
      column = indent.size();
    } else {
      text += ' ';
      ++column;
    }
    text += w;
    column += w.size();
  }
  text += '\n';
}

// The usage lines: one per mode, with the options that go with it, then the options
// that act alone.
std::string UsageLines() {
  const std::string indent(std::strlen("usage: reelbo-report "), ' ');
  std::string text;
  for (Mode mode : kModes) {
    text += text.empty() ? "usage: reelbo-report" : "       reelbo-report";
    std::vector<std::string> words;
    for (const Option& o : kOptions) {
      if (o.selects == mode) words.insert(words.begin(), Synopsis(o, false));
      else if ((o.modes & mode) != 0 && o.selects == 0) words.push_back(Synopsis(o, true));
    }
    AppendFilled(text, words, indent);
  }
  text += "       reelbo-report";
  const char* separator = " ";
  for (const Option& o : kOptions) {
    if (o.modes != 0) continue;
    text += separator + Synopsis(o, false);
    separator = " | ";
  }
  return text + "\n";
}

const char kIntroduction[] =
    "\n"
    "Writes the setting-discrimination report for the given settings. Every key not\n"
    "given takes its default. Values are whole numbers; flags count as on when\n"
    "nonzero. bPreset=1 szPreset=TEXT takes the machine from the preset entry whose\n"
    "text is TEXT (as --list-presets prints it); no such entry is a usage error.\n";

const char kExitStatus[] =
    "\n"
    "Exit status: 0 done; 1 the work cannot be done: the settings give no report or\n"
    "the entry no statistics, a file or standard output cannot be read or written,\n"
    "or the preset file is damaged; 2 usage error: an unknown option or key, a value\n"
    "out of form, an option that does not go with the others, a szPreset that names\n"
    "no entry, or --stats with manual input. Every message starts with\n"
    "\"reelbo-report:\".\n";

}  // namespace

std::string ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 1 && arg[0] == '-') {
      // "--name=VALUE" is "--name VALUE".
      std::string_view name = arg;
      const char* inlineValue = nullptr;
      if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = argv[i] + eq + 1;
      }
      const Option* o = FindOption(name);
      if (o == nullptr) return "unknown option: " + std::string(arg);
      const char* value = inlineValue;
      if (o->argument == nullptr && value != nullptr) return std::string(name) + " takes no argument";
      if (o->argument != nullptr && value == nullptr && i + 1 < argc) value = argv[++i];
      if (o->argument != nullptr && (value == nullptr || *value == '\0')) {
        return std::string(name) + " needs an argument: " + o->name + " " + o->argument;
      }
 options.given |= uint64_t{1} << RowOf(*o);
      if (o->writes) NoteFile(options.outputs, o->name, value);
      if (o->reads) NoteFile(options.inputs, o->name, value);
      if (o->selects != 0) options.mode = static_cast<Mode>(o->selects);
      if (o->take != nullptr) o->take(options, value);
      if (options.request != Request::kRun) return {};
      continue;
    }
    if (size_t eq = arg.find('='); eq == std::string_view::npos || eq == 0) {
      return "unknown argument: " + std::string(arg);
    }
    options.given |= uint64_t{1} << AssignmentRow();
    options.assignmentTexts.push_back(arg);
  }
  return {};
}

std::string ValidateOptions(Options& options) {
  // Every option given goes with the mode; one that would be ignored is refused.
  for (const Option& o : kOptions) {
    if ((options.given & uint64_t{1} << RowOf(o)) == 0 || (o.modes & options.mode) != 0) continue;
    const std::string name = IsAssignmentRow(o) ? std::string(options.assignmentTexts.front()) : o.name;
    if (options.mode == kReport) return name + " goes only with " + ModesText(o.modes);
    return name + " does not go with " + ModeName(options.mode);
  }
  if (options.svgWidthText != nullptr) {
    if (options.svgPath == nullptr) return "--svg-width goes only with --svg";
    if (!ParseWholeNumber(options.svgWidthText, options.svgWidth) || options.svgWidth < 0) {
      return std::string("--svg-width needs a width in pixels, 0 or more: ") + options.svgWidthText;
    }
  }
  if (options.tallyText != nullptr) {
    if (!ParseTally(options.tallyText, options.tally)) return "--tally needs K/N with 0 <= K <= N <= 2147483647";
    options.hasTally = true;
  }
  if (options.tallyText != nullptr && options.recordsPath != nullptr) return "--tally does not go with --records";
  if (options.entryText != nullptr && options.recordsPath == nullptr) return "--entry goes only with --records";
  if (options.playsText != nullptr) {
    int32_t n = 0;
    if (!ParseWholeNumber(options.playsText, n) || n < 1 || n > kMaxPlays) {
      return "--plays needs a whole number N with 1 <= N <= " + std::to_string(kMaxPlays);
    }
    options.plays = n;
  }
  if (std::string problem = CheckStatsOptions(options, options.statsOptions); !problem.empty()) return problem;
  if (options.estimate.json && options.sjis) return "--sjis does not go with --json (the JSON lines are UTF-8)";
  if (options.mode == kEstimate) {
    if (std::string problem = CheckEstimateOptions(options.estimate, options.recordsPath != nullptr); !problem.empty()) {
      return problem;
    }
  }
  for (std::string_view text : options.assignmentTexts) {
    Assignment a;
    if (std::string problem = CheckAssignment(text, a); !problem.empty()) return problem;
    options.assignments.push_back(std::move(a));
  }
  // --entry TEXT names the entry as bPreset=1 szPreset=TEXT would, after the others.
  if (options.entryText != nullptr) {
    for (std::string text : {std::string("bPreset=1"), "szPreset=" + std::string(options.entryText)}) {
      Assignment a;
      if (std::string problem = CheckAssignment(text, a); !problem.empty()) return "--entry: " + problem;
      options.assignments.push_back(std::move(a));
    }
  }
  return CheckFilesApart(options);
}

std::string HelpText() {
  std::string text = UsageLines() + kIntroduction;
  // The keys, in the order of the record, filled to at most 79 columns.
  std::vector<std::string> keys;
  for (const settings::Key& k : settings::kKeys) {
    if (IsArgumentKey(k) && k.number != nullptr) keys.push_back(k.name);
  }
  keys.back() += ",";
  keys.push_back("szPreset=TEXT");
  text += "Keys:";
  AppendFilled(text, keys, "      ");
  text += "\n";
  // The options: the name from column 3, the help from column 21 (or the next line
  // when the name is longer).
  const std::string indent(20, ' ');
  for (const Option& o : kOptions) {
    std::string head = "  " + Synopsis(o, false);
    if (IsAssignmentRow(o)) head = "  KEY=VALUE";
    if (o.alias != nullptr) head += std::string(", ") + o.alias;
    head += head.size() < indent.size() ? std::string(indent.size() - head.size(), ' ') : "\n" + indent;
    std::string_view help = o.help;
    for (size_t start = 0; start <= help.size();) {
      size_t end = help.find('\n', start);
      if (end == std::string_view::npos) end = help.size();
      text += (start == 0 ? head : indent) + std::string(help.substr(start, end - start)) + "\n";
      start = end + 1;
    }
  }
  return text + kExitStatus;
}

std::string VersionText() { return "reelbo-report " REELBO_VERSION_FULL "\n"; }

}  // namespace cli
