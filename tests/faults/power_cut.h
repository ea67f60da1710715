// What a power cut can leave of a folder, from the record of a run
// (sync_record.h), in the manner of the crash tests of the well-known
// embedded data bases: the disk holds a file's data only as far as its last
// fsync or fdatasync, and an entry made, renamed or removed in a folder only
// once that folder was synced; what was not synced may have reached the disk
// or not. At a cut after any number of the run's steps, StatesAt gives the
// worst of those cases: of the writes not synced none, all, and all with the
// last one torn (only its first half on the disk), and each file's alone or
// all but each file's; of the entries not synced none, all, each alone and
// all but each one. KillStateAt gives what a kill
// at the cut leaves, for comparison: a power cut may lose more than a kill,
// but must never leave what no kill could.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/faults/sync_record.h"

using FolderFiles = std::map<std::string, std::string>;  // name, bytes

class PowerCutModel {
 public:
  // `before`: the folder's files when the run started (their bytes); the
  // records: what the recorder wrote.
  PowerCutModel(const FolderFiles& before, const std::vector<SyncRecord>& records) {
    for (const SyncRecord& r : records) {
      if (r.kind == RecordKind::Initial) {
        initial_.push_back(r);
      } else {
        steps_.push_back(r);
      }
    }
    before_ = before;
  }

  // Steps of the run that change the folder or sync it.
  size_t Steps() const { return steps_.size(); }

  // The folder as a kill after the first `cut` steps leaves it: everything
  // done so far is there (the page cache keeps it).
  FolderFiles KillStateAt(size_t cut) const {
    Pass pass = PassTo(cut);
    FolderFiles state;
    for (const auto& [name, node] : Names(pass, std::vector<bool>(pass.entries.size(), true))) {
      if (!pass.nodes[node].folder) state[name] = Contents(pass, node, cut, DataCase::All);
    }
    return state;
  }

  // Every folder a cut after the first `cut` steps may leave, without
  // repeats.
  std::vector<FolderFiles> StatesAt(size_t cut) const {
    Pass pass = PassTo(cut);
    std::vector<size_t> unsynced;
    for (size_t k = 0; k < pass.entries.size(); ++k) {
      if (!EntrySynced(pass, pass.entries[k], cut)) unsynced.push_back(k);
    }
    // Which of the unsynced entry changes reached the disk.
    std::set<std::vector<bool>> choices;
    const size_t n = unsynced.size();
    choices.insert(std::vector<bool>(n, false));
    choices.insert(std::vector<bool>(n, true));
    for (size_t k = 0; k < n; ++k) {
      std::vector<bool> alone(n, false), all_but(n, true);
      alone[k] = true;
      all_but[k] = false;
      choices.insert(alone);
      choices.insert(all_but);
    }
    // The files whose writes are not all synced: each may keep them or not,
    // whatever the others do (tried with every entry or none reached).
    std::vector<int> pending;
    for (int id = 0; id < static_cast<int>(pass.nodes.size()); ++id) {
      for (size_t step : pass.nodes[id].writes) {
        if (static_cast<long>(step) > pass.nodes[id].synced_at) {
          pending.push_back(id);
          break;
        }
      }
    }
    std::set<FolderFiles> states;
    std::map<std::pair<int, DataCase>, std::string> contents;  // each file's, once per case
    auto add = [&](const std::map<std::string, int>& names, const std::function<DataCase(int)>& data) {
      FolderFiles state;
      for (const auto& [name, node] : names) {
        if (pass.nodes[node].folder) continue;
        const std::pair<int, DataCase> key{node, data(node)};
        auto found = contents.find(key);
        if (found == contents.end()) found = contents.emplace(key, Contents(pass, node, cut, key.second)).first;
        state[name] = found->second;
      }
      states.insert(std::move(state));
    };
    const bool torn = cut > 0 && steps_[cut - 1].kind == RecordKind::Write;
    for (const std::vector<bool>& chosen : choices) {
      std::vector<bool> applied(pass.entries.size(), true);
      for (size_t k = 0; k < n; ++k) applied[unsynced[k]] = chosen[k];
      const std::map<std::string, int> names = Names(pass, applied);
      for (DataCase data : {DataCase::SyncedOnly, DataCase::All, DataCase::LastTorn}) {
        if (data == DataCase::LastTorn && !torn) continue;
        add(names, [data](int) { return data; });
      }
      const bool every_or_none = std::all_of(chosen.begin(), chosen.end(), [&](bool c) { return c == chosen.front(); });
      if (!every_or_none || pending.size() < 2) continue;
      for (int file : pending) {
        add(names, [file](int node) { return node == file ? DataCase::SyncedOnly : DataCase::All; });
        add(names, [file](int node) { return node == file ? DataCase::All : DataCase::SyncedOnly; });
      }
    }
    return {states.begin(), states.end()};
  }

 private:
  enum class DataCase { SyncedOnly, All, LastTorn };

  struct Node {
    bool folder = false;
    std::string initial;         // the bytes it had when the run started
    std::vector<size_t> writes;  // its data steps: writes and truncations
    long synced_at = -1;         // the step of its last sync
  };
  struct Entry {  // a change of the folder's entries
    size_t step;
    RecordKind kind;
    std::string name, to;
    int node;
  };
  struct Pass {
    std::vector<Node> nodes;
    std::map<std::string, int> initial_names;
    std::vector<Entry> entries;
    std::map<std::string, std::vector<size_t>> folder_syncs;
    std::vector<size_t> all_syncs;
  };

  static std::string FolderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
  }

  // The run's first `cut` steps, sorted into files and entries.
  Pass PassTo(size_t cut) const {
    Pass pass;
    std::map<uint64_t, int> by_inode;
    for (const SyncRecord& r : initial_) {
      Node node;
      auto found = before_.find(r.name);
      node.folder = found == before_.end();
      if (!node.folder) node.initial = found->second;
      by_inode[r.inode] = static_cast<int>(pass.nodes.size());
      pass.initial_names[r.name] = static_cast<int>(pass.nodes.size());
      pass.nodes.push_back(node);
    }
    auto node_of = [&](uint64_t inode) {
      auto found = by_inode.find(inode);
      return found == by_inode.end() ? -1 : found->second;
    };
    for (size_t i = 0; i < cut; ++i) {
      const SyncRecord& r = steps_[i];
      switch (r.kind) {
        case RecordKind::Create:
        case RecordKind::MakeFolder: {
          Node node;
          node.folder = r.kind == RecordKind::MakeFolder;
          const int id = static_cast<int>(pass.nodes.size());
          pass.nodes.push_back(node);
          if (!node.folder) by_inode[r.inode] = id;
          pass.entries.push_back({i, RecordKind::Create, r.name, "", id});
          break;
        }
        case RecordKind::Write:
        case RecordKind::Truncate:
          if (int id = node_of(r.inode); id >= 0) pass.nodes[id].writes.push_back(i);
          break;
        case RecordKind::Rename:
        case RecordKind::Link:
          if (int id = node_of(r.inode); id >= 0) pass.entries.push_back({i, r.kind, r.name, r.to, id});
          break;
        case RecordKind::Unlink:
        case RecordKind::RemoveFolder:
          pass.entries.push_back({i, RecordKind::Unlink, r.name, "", node_of(r.inode)});
          break;
        case RecordKind::Sync:
          if (int id = node_of(r.inode); id >= 0) pass.nodes[id].synced_at = static_cast<long>(i);
          break;
        case RecordKind::FolderSync: pass.folder_syncs[r.name].push_back(i); break;
        case RecordKind::SyncAll:
          pass.all_syncs.push_back(i);
          for (Node& node : pass.nodes) node.synced_at = static_cast<long>(i);
          break;
        case RecordKind::Initial: break;
      }
    }
    return pass;
  }

  static bool FolderSyncedAfter(const Pass& pass, const std::string& folder, size_t step) {
    for (size_t s : pass.all_syncs) {
      if (s > step) return true;
    }
    auto found = pass.folder_syncs.find(folder);
    if (found == pass.folder_syncs.end()) return false;
    for (size_t s : found->second) {
      if (s > step) return true;
    }
    return false;
  }

  static bool EntrySynced(const Pass& pass, const Entry& entry, size_t) {
    if (!FolderSyncedAfter(pass, FolderOf(entry.name), entry.step)) return false;
    return entry.to.empty() || FolderSyncedAfter(pass, FolderOf(entry.to), entry.step);
  }

  // The folder's entries with the chosen changes applied, in their order. A
  // removal or the old name of a rename takes away the entry only when it
  // still names the same file.
  static std::map<std::string, int> Names(const Pass& pass, const std::vector<bool>& applied) {
    std::map<std::string, int> names = pass.initial_names;
    for (size_t k = 0; k < pass.entries.size(); ++k) {
      if (!applied[k]) continue;
      const Entry& e = pass.entries[k];
      auto drop = [&](const std::string& name) {
        auto found = names.find(name);
        if (found != names.end() && (e.node < 0 || found->second == e.node)) names.erase(found);
      };
      switch (e.kind) {
        case RecordKind::Create: names[e.name] = e.node; break;
        case RecordKind::Rename:
          names[e.to] = e.node;
          if (e.to != e.name) drop(e.name);
          break;
        case RecordKind::Link: names[e.to] = e.node; break;
        case RecordKind::Unlink: drop(e.name); break;
        default: break;
      }
    }
    return names;
  }

  std::string Contents(const Pass& pass, int id, size_t cut, DataCase data) const {
    const Node& node = pass.nodes[id];
    std::string bytes = node.initial;
    for (size_t step : node.writes) {
      const bool synced = static_cast<long>(step) < node.synced_at;
      if (!synced && data == DataCase::SyncedOnly) continue;
      const SyncRecord& r = steps_[step];
      if (r.kind == RecordKind::Truncate) {
        bytes.resize(r.offset);
        continue;
      }
      std::string written = r.bytes;
      if (!synced && data == DataCase::LastTorn && step + 1 == cut) written.resize(written.size() / 2);
      if (bytes.size() < r.offset + written.size()) bytes.resize(r.offset + written.size());
      bytes.replace(r.offset, written.size(), written);
    }
    return bytes;
  }

  FolderFiles before_;
  std::vector<SyncRecord> initial_;
  std::vector<SyncRecord> steps_;
};
