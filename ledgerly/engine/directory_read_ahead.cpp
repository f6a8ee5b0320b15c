#include "directory_read_ahead.h"

#include <exception>
#include <iterator>
#include <utility>

#include "read_ahead_tuning.h"
#include "walk_order.h"

namespace ledgerly {

DirectoryReadAhead::DirectoryReadAhead(FileSystem& file_system, const std::string& root,
                                       bool with_lengths, ReadAheadPolicy policy,
                                       std::stop_token stop, const SearchClock& clock)
    : file_system_(file_system),
      root_(root),
      with_lengths_(with_lengths),
      clock_(clock),
      counting_take_part_([this](const DirectoryEntries& part) {
        own_entries_ += part.Count();
        (*own_take_part_)(part);
      }),
      policy_(policy),
      stop_(std::move(stop)) {}

DirectoryReadAhead::~DirectoryReadAhead() {
  Stop();
  for (std::thread& worker : workers_) worker.join();
}

void DirectoryReadAhead::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  read_done_.notify_all();
}

bool DirectoryReadAhead::HasRoom() const {
  const std::unique_lock<std::mutex> lock = LockShared();
  return !Stopping() && policy_.Workers() > 0 && requests_.size() < kMaxOutstanding;
}

std::uint64_t DirectoryReadAhead::Ask(const std::string& rel_dir, const std::string& order) {
  auto request = std::make_unique<Request>();
  request->rel_dir = rel_dir;
  request->order = order;
  std::uint64_t ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Stopping() || policy_.Workers() == 0 || requests_.size() >= kMaxOutstanding) return 0;
    ticket = AddRequest(std::move(request));
  }
  // Workers start with the first directory asked for, so a listing of one directory starts
  // none.
  StartWorkers();
  work_ready_.notify_one();
  return ticket;
}

std::uint64_t DirectoryReadAhead::AddRequest(std::unique_ptr<Request> request) {
  const std::uint64_t ticket = last_ticket_ + 1;
  const WaitingKey key = WaitingKeyOf(*request, ticket);
  const auto added = requests_.emplace(ticket, std::move(request)).first;
  try {
    waiting_.insert(key);
  } catch (...) {
    requests_.erase(added);
    throw;
  }
  last_ticket_ = ticket;
  return ticket;
}

void DirectoryReadAhead::StartWorkers() {
  unsigned wanted = 0;
  {
    const std::unique_lock<std::mutex> lock = LockShared();
    wanted = policy_.Workers();
  }
  if (workers_.size() >= wanted) return;
  try {
    workers_.reserve(wanted);
    while (workers_.size() < wanted) workers_.emplace_back([this] { Work(); });
  } catch (const std::exception&) {
    // Fewer workers, or none, only means that the walk reads more itself.
  }
}

bool DirectoryReadAhead::WorkerMayTake() const {
  return !waiting_.empty() && held_entries_ < kMaxHeldEntries && !walk_searches_alone_ &&
         workers_searching_ < policy_.Workers();
}

void DirectoryReadAhead::Work() {
  std::string path;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return Stopping() || WorkerMayTake(); });
    if (Stopping()) return;
    ++workers_searching_;
    ReadSoonest(lock, path);
    --workers_searching_;
    // This worker's place may go to another, or the walk may be waiting for none to search.
    work_ready_.notify_one();
    read_done_.notify_all();
  }
}

void DirectoryReadAhead::ReadSoonest(std::unique_lock<std::mutex>& lock, std::string& path) {
  const auto soonest = waiting_.begin();
  Request& request = *requests_.find(~soonest->second)->second;
  waiting_.erase(soonest);
  request.state = Request::State::kReading;
  lock.unlock();

  SearchResult result = SearchResult::kTryAgain;
  const auto started = clock_.Now();
  try {
    path.assign(root_).append(request.rel_dir);
    result = file_system_.SearchDirectory(path, with_lengths_, &request.entries);
  } catch (const std::exception&) {
    // Out of memory: the walk searches it again itself, as it does a search that found the
    // system out of open files.
    request.entries.Clear();
  }
  const auto spent = clock_.Now() - started;

  lock.lock();
  request.result = result;
  request.state = Request::State::kDone;
  held_entries_ += request.entries.Count();
  CountSearch(spent, request.entries.Count());
  // Only where searches wait is it worth asking before the walk gets there: elsewhere the
  // walk asks soon enough, and asking costs the walk's lock.
  if (result == SearchResult::kListed && policy_.SearchesWait()) AskChildren(request);
}

void DirectoryReadAhead::AskChildren(Request& parent) {
  const char separator = file_system_.Separator();
  const std::string_view self_name = file_system_.SelfName();
  const std::string_view parent_name = file_system_.ParentName();
  std::size_t asked = 0;
  try {
    std::vector<std::size_t> subdirectories;
    for (std::size_t i = 0; i < parent.entries.Count(); ++i) {
      if (IsSubdirectoryEntry(parent.entries.At(i), self_name, parent_name)) {
        subdirectories.push_back(i);
      }
    }
    parent.child_tickets.assign(subdirectories.size(), 0);
    // The walk takes the last subdirectory first: where the bound leaves room for only some,
    // those are asked.
    for (std::size_t k = subdirectories.size(); k-- > 0;) {
      if (Stopping() || requests_.size() >= kMaxOutstanding) break;
      const std::string_view name = parent.entries.At(subdirectories[k]).name;
      auto child = std::make_unique<Request>();
      child->rel_dir.reserve(parent.rel_dir.size() + name.size() + 1);
      child->rel_dir.append(parent.rel_dir).append(name).push_back(separator);
      child->order = parent.order;
      AppendChildOrder(child->order, k);
      parent.child_tickets[k] = AddRequest(std::move(child));
      ++asked;
    }
  } catch (const std::exception&) {
    // Out of memory: what was asked stands, the walk searches the rest itself.
  }
  if (asked > 0) work_ready_.notify_all();
}

void DirectoryReadAhead::CountSearch(std::chrono::nanoseconds spent, std::size_t entries) {
  const unsigned before = policy_.Workers();
  policy_.CountSearch(spent, entries);
  if (policy_.Workers() > before) work_ready_.notify_all();
}

std::unique_ptr<DirectoryReadAhead::Request> DirectoryReadAhead::TakeRequest(
    std::unique_lock<std::mutex>& lock, std::uint64_t ticket) {
  const auto found = requests_.find(ticket);
  if (found == requests_.end()) return nullptr;
  Request& asked = *found->second;
  const auto reading = [&] { return asked.state == Request::State::kReading && !Stopping(); };
  if (asked.state == Request::State::kWaiting) {
    // One that no worker has started is searched by the walk, like one never asked for.
    waiting_.erase(WaitingKeyOf(asked, ticket));
  }
  // Rather than wait for a worker, the walk searches what it needs after this one.
  while (reading() && !waiting_.empty() && held_entries_ < kMaxHeldEntries) {
    ReadSoonest(lock, path_);
  }
  WaitForWorkers(lock, [&] { return !reading(); });
  // A worker may still be in its search, writing the request: it stays where it is.
  if (Stopping()) return nullptr;
  std::unique_ptr<Request> request = std::move(found->second);
  requests_.erase(found);
  if (request->state == Request::State::kDone) {
    if (held_entries_ >= kMaxHeldEntries) work_ready_.notify_all();
    held_entries_ -= request->entries.Count();
  }
  return request;
}

bool DirectoryReadAhead::Read(std::uint64_t ticket, const std::string& rel_dir,
                              const std::function<void(const DirectoryEntries&)>& take_part,
                              std::vector<std::uint64_t>* child_tickets) {
  if (child_tickets != nullptr) child_tickets->clear();
  {
    std::unique_ptr<Request> request;
    if (Stopping()) return false;
    if (ticket != 0) {
      std::unique_lock<std::mutex> lock(mutex_);
      request = TakeRequest(lock, ticket);
      if (Stopping()) return false;
    }
    // More workers, when the searches so far ask for them.
    StartWorkers();
    if (request && request->state == Request::State::kDone &&
        request->result != SearchResult::kTryAgain && request->rel_dir == rel_dir) {
      if (request->result != SearchResult::kListed) return false;
      if (child_tickets != nullptr) child_tickets->swap(request->child_tickets);
      if (!request->entries.Empty()) take_part(request->entries);
      return true;
    }
  }

  path_.assign(root_).append(rel_dir);
  SearchResult result = SearchOwn(take_part);
  if (result == SearchResult::kTryAgain) {
    // The system is out of open files or memory: once no worker holds a search, the walk
    // tries once more, alone. What fails then is passed over, as any directory that cannot be
    // searched.
    {
      std::unique_lock<std::mutex> lock(mutex_);
      walk_searches_alone_ = true;
      WaitForWorkers(lock, [this] { return Stopping() || workers_searching_ == 0; });
      if (Stopping()) return false;
    }
    result = SearchOwn(take_part);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      walk_searches_alone_ = false;
    }
    work_ready_.notify_all();
  }
  return result == SearchResult::kListed;
}

SearchResult DirectoryReadAhead::SearchOwn(
    const std::function<void(const DirectoryEntries&)>& take_part) {
  // The time counted includes that of the parts' lines: a warm local search and its lines
  // stay within kPerEntry an entry, a search that waits goes far beyond it either way.
  own_take_part_ = &take_part;
  own_entries_ = 0;
  const auto started = clock_.Now();
  const SearchResult result = file_system_.SearchDirectoryInParts(
      path_, with_lengths_, kPartEntries, &entries_, counting_take_part_);
  const auto spent = clock_.Now() - started;
  const std::unique_lock<std::mutex> lock = LockShared();
  CountSearch(spent, own_entries_);
  return result;
}

}  // namespace ledgerly
