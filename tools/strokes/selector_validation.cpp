#include "selector_validation.h"

#include <map>
#include <set>
#include <stdexcept>

#include "api_probe.h"
#include "core/model_table_seam.h"
#include "distort.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "table_names.h"
#include "table_writer.h"

namespace strokes {
namespace {

// Variants per shape and stroke order that each decision reads, of each of
// the builder's two distortions.
constexpr int kVariantsPerShape = 24;

// The engine reads the tables just built in place of its compiled-in ones
// while this object lives, through the seam the library keeps for tools;
// its own tables come back afterwards.
class InstalledTables {
 public:
  explicit InstalledTables(const std::vector<BuiltTable>& tables) {
    try {
      for (const BuiltTable& t : tables) {
        const ModelTable* engine = EngineTable(t.spec.name);
        if (!engine) throw std::runtime_error("no engine table for " + t.spec.name);
        slots_[t.spec.name].builtIn = engine;
        Install(t);
      }
    } catch (...) {
      Restore();
      throw;
    }
  }

  ~InstalledTables() { Restore(); }

  InstalledTables(const InstalledTables&) = delete;
  InstalledTables& operator=(const InstalledTables&) = delete;

  void Install(const BuiltTable& t) {
    Slot& s = slots_.at(t.spec.name);
    // The engine lets go of the previous bytes before they are freed.
    ReplaceModelTable(s.builtIn, nullptr);
    s.laid = LayOut(t);
    s.table = ModelTable{s.laid.bytes.data(), static_cast<u32>(s.laid.bytes.size()), s.laid.counts.data(),
                         s.laid.bases.data(), t.spec.wide};
    if (!ReplaceModelTable(s.builtIn, &s.table)) {
      throw std::runtime_error(t.spec.name + ": the engine refuses the built table");
    }
  }

 private:
  struct Slot {
    const ModelTable* builtIn = nullptr;
    TableBytes laid;
    ModelTable table{};
  };

  void Restore() {
    for (auto& [name, s] : slots_) ReplaceModelTable(s.builtIn, nullptr);
  }

  std::map<std::string, Slot> slots_;
};

// What the engine answers first for the ink, 0 for nothing.
uint16_t TopOne(const Ink& ink, const std::vector<QHWRMode>& modes) {
  const std::vector<uint16_t> cands = Candidates(ink, modes, 5);
  return cands.empty() ? 0 : cands[0];
}

struct Probe {
  Ink ink;
  std::vector<QHWRMode> modes;
  uint16_t want;
};

class Validator {
 public:
  Validator(const SourceData& data, const BuildOptions& opt, std::vector<BuiltTable>* tables)
      : data_(data), opt_(opt), tables_(*tables), installed_(*tables) {}

  SelectorReport Run() {
    SelectorReport report;
    for (BuiltTable& table : tables_) {
      // Groups in the order the templates lie: stroke count, then code.
      std::vector<std::pair<int, uint16_t>> groups;
      for (const Template& t : table.templates) {
        if (groups.empty() || groups.back() != std::make_pair(t.strokes, t.code)) {
          groups.push_back({t.strokes, t.code});
        }
      }
      for (const auto& [n, code] : groups) {
        for (int bit = 0; bit <= 5; ++bit) {
          const uint16_t mask = static_cast<uint16_t>(1u << bit);
          std::vector<Template*> with;
          for (Template& t : table.templates) {
            if (t.code == code && t.strokes == n && (t.flags & mask)) with.push_back(&t);
          }
          if (with.empty()) continue;
          ++report.tried;
          const std::vector<const Probe*> probes = ProbesFor(table.spec.name, code, n, bit);
          const int on = Correct(probes);
          for (Template* t : with) t->flags = static_cast<uint16_t>(t->flags & ~mask);
          installed_.Install(table);
          if (Correct(probes) > on) {
            ++report.dropped;
            continue;
          }
          for (Template* t : with) t->flags = static_cast<uint16_t>(t->flags | mask);
          installed_.Install(table);
        }
      }
    }
    return report;
  }

 private:
  // The table that holds a code, the given one first.
  const TableSpec* TableOf(const std::string& preferred, uint16_t code) const {
    const TableSpec* found = nullptr;
    for (const BuiltTable& t : tables_) {
      bool holds = false;
      for (uint16_t c : t.spec.codes) holds = holds || c == code;
      if (!holds) continue;
      if (t.spec.name == preferred) return &t.spec;
      if (!found) found = &t.spec;
    }
    return found;
  }

  // Training variants of the code and of the look-alikes its rules for this
  // bit name, written with n strokes.
  std::vector<const Probe*> ProbesFor(const std::string& table, uint16_t code, int n, int bit) {
    std::set<uint16_t> codes = {code};
    for (const SelectorRule& r : data_.flags.selectors) {
      if (r.bit == bit && RuleMatches(r.codes, r.strokes, code, n)) {
        codes.insert(r.lookalikes.begin(), r.lookalikes.end());
      }
    }
    std::vector<const Probe*> out;
    for (uint16_t c : codes) {
      for (const Probe& p : VariantsOf(table, c)) {
        if (static_cast<int>(p.ink.size()) == n) out.push_back(&p);
      }
    }
    return out;
  }

  // Drawn as the builder draws its own: its seed per code, its template and
  // mask distortions, and neighbouring strokes swapped as writers swap them.
  const std::vector<Probe>& VariantsOf(const std::string& table, uint16_t code) {
    auto cached = variants_.find(code);
    if (cached != variants_.end()) return cached->second;
    std::vector<Probe>& out = variants_[code];
    const TableSpec* spec = TableOf(table, code);
    if (!spec) return out;
    const ShapeLibrary& lib = data_.libraries.at(spec->library);
    const auto shapes = lib.find(code);
    if (shapes == lib.end()) return out;
    Rng rng(opt_.seed * 1000003u + code);
    std::vector<Shape> written;
    for (const Shape& shape : shapes->second) {
      if (shape.size() > 6) continue;
      written.push_back(shape);
      for (size_t k = 0; k + 1 < shape.size(); ++k) {
        written.push_back(shape);
        std::swap(written.back()[k], written.back()[k + 1]);
      }
    }
    for (const Shape& shape : written) {
      for (int v = 0; v < kVariantsPerShape; ++v) {
        out.push_back(
            {Distort(shape, rng, kTrainingDistortion), RequestFor(spec->name, code), Delivered(spec->name, code)});
        out.push_back(
            {Distort(shape, rng, kMaskDistortion), RequestFor(spec->name, code), Delivered(spec->name, code)});
      }
    }
    return out;
  }

  static int Correct(const std::vector<const Probe*>& probes) {
    int right = 0;
    for (const Probe* p : probes) right += TopOne(p->ink, p->modes) == p->want;
    return right;
  }

  const SourceData& data_;
  const BuildOptions& opt_;
  std::vector<BuiltTable>& tables_;
  InstalledTables installed_;
  std::map<uint16_t, std::vector<Probe>> variants_;
};

// The engine's instance for the run, on the writing area the variants are
// drawn for: they lie near (400, 400), at most about 250 high.
class Engine {
 public:
  Engine() {
    if (QHWRCreate() != 0) throw std::runtime_error("cannot start the engine");
    QHWRSetWritingArea(0, 150, 800, 650, 40);
  }
  ~Engine() { QHWRClose(); }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
};

}  // namespace

SelectorReport ValidateSelectorBits(const SourceData& data, const BuildOptions& opt, std::vector<BuiltTable>* tables) {
  Engine engine;
  Validator validator(data, opt, tables);
  return validator.Run();
}

}  // namespace strokes
