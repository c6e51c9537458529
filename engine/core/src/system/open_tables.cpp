// The open-file and open-process tables: growing arrays of records, the
// newest last, searched from the newest to the oldest.
#include <cstring>

#include "engine/system_services.h"
#include "foundation/foundation.h"

namespace {

// A growing array of records that owns their names and handles.
template <typename Record>
class RecordTable {
 public:
  uint32_t Count() const { return count_; }
  Record& At(uint32_t index) { return records_[index]; }
  bool Add(const Record& record) {
    if (count_ == capacity_) {
      void* block = records_;
      size_t capacity = capacity_;
      if (!ZnMemoryResizeArray(size_t{count_} + 1, sizeof(Record), &block, &capacity)) return false;
      records_ = static_cast<Record*>(block);
      capacity_ = capacity;
    }
    records_[count_] = record;
    ZnValueRetain(record.name);
    count_ += 1;
    return true;
  }
  // The record's name is released and the later records move down.
  void Erase(uint32_t index) {
    ZnValueRelease(records_[index].name);
    std::memmove(records_ + index, records_ + index + 1, (count_ - index - 1) * sizeof(Record));
    count_ -= 1;
    if (count_ == 0) {
      ZnMemoryDeleteArray(records_);
      records_ = nullptr;
      capacity_ = 0;
    }
  }
  bool Find(ZnNameRef name, uint32_t* r_index) const {
    for (uint32_t i = count_; i > 0; --i) {
      if (!ZnNameIsEqualToWithSensitivity(records_[i - 1].name, name, true, true)) continue;
      *r_index = i - 1;
      return true;
    }
    return false;
  }

 private:
  Record* records_ = nullptr;
  uint32_t count_ = 0;
  size_t capacity_ = 0;
};

RecordTable<ZnOpenFileRecord> s_files;
RecordTable<ZnOpenProcessRecord> s_processes;

}  // namespace

uint32_t ZnOpenFileTableCount() { return s_files.Count(); }

ZnOpenFileRecord& ZnOpenFileTableAt(uint32_t index) { return s_files.At(index); }

bool ZnOpenFileTableFind(ZnNameRef name, uint32_t* r_index) { return s_files.Find(name, r_index); }

bool ZnOpenFileTableAdd(const ZnOpenFileRecord& record) { return s_files.Add(record); }

bool ZnOpenFileTableClose(ZnNameRef name) {
  uint32_t index = 0;
  if (!s_files.Find(name, &index)) return false;
  ZnOpenFileRecord& record = s_files.At(index);
  // An update record holds one handle as both.
  ZnSHandleClose(record.read != nullptr ? record.read : record.write);
  s_files.Erase(index);
  return true;
}

void ZnOpenFileTableCloseAll() {
  while (s_files.Count() > 0) ZnOpenFileTableClose(s_files.At(s_files.Count() - 1).name);
}

uint32_t ZnProcessTableCount() { return s_processes.Count(); }

ZnOpenProcessRecord& ZnProcessTableAt(uint32_t index) { return s_processes.At(index); }

bool ZnProcessTableAdd(const ZnOpenProcessRecord& record) { return s_processes.Add(record); }

void ZnProcessTableRemove(uint32_t index) {
  ZnOpenProcessRecord& record = s_processes.At(index);
  ZnSHandleClose(record.read);
  ZnSHandleClose(record.write);
  s_processes.Erase(index);
}

void ZnProcessTablePurgeFinished() {
  ZnSProcessesCheck();
  for (uint32_t i = s_processes.Count(); i > 0; --i) {
    ZnOpenProcessRecord& record = s_processes.At(i - 1);
    if (record.process_id != 0) continue;
    if (record.read != nullptr && !ZnSHandleIsAtEnd(record.read)) continue;
    ZnProcessTableRemove(i - 1);
  }
}

bool ZnProcessTableFind(ZnNameRef name, uint32_t* r_index) {
  ZnProcessTablePurgeFinished();
  return s_processes.Find(name, r_index);
}

bool ZnSProcessStart(ZnNameRef name, ZnStringRef arguments, uint32_t mode, bool elevated, const char** r_failure) {
  *r_failure = "not opened";
  return Znsystem != nullptr && Znsystem->StartProcess(name, arguments, mode, elevated, r_failure);
}

void ZnSProcessClose(uint32_t index) {
  if (Znsystem != nullptr) Znsystem->CloseProcess(index);
}

void ZnSProcessesCheck() {
  if (Znsystem != nullptr) Znsystem->CheckProcesses();
}

bool ZnSProcessKill(uint32_t process_id, int32_t signal) {
  return Znsystem != nullptr && Znsystem->KillProcess(process_id, signal);
}

void ZnSProcessAbandon(uint32_t index) {
  if (Znsystem != nullptr) Znsystem->AbandonProcess(index);
}

void ZnSProcessesKillAll() {
  if (Znsystem != nullptr) Znsystem->KillAllProcesses();
}

bool ZnSShell(ZnStringRef command, ZnDataRef* r_output, int32_t* r_exit_code, bool* r_aborted) {
  *r_aborted = false;
  return Znsystem != nullptr && Znsystem->Shell(command, r_output, r_exit_code, r_aborted);
}

const char* ZnSLaunchDocument(ZnStringRef document) {
  return Znsystem != nullptr ? Znsystem->LaunchDocument(document) : "no association";
}

const char* ZnSLaunchUrl(ZnStringRef url) { return Znsystem != nullptr ? Znsystem->LaunchUrl(url) : "no association"; }
