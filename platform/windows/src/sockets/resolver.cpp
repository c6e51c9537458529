// The resolver's worker pool: lookups queue for up to four joinable
// workers, each asking the system resolver for IPv4 addresses; a lookup
// counts as a source of notifications from its start until its answer is
// queued, so a headless engine waits for it.
#include "sockets/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "engine/screen.h"
#include "engine/system_services.h"

namespace {

constexpr size_t kMostWorkers = 4;

struct Pool {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<ZnLookup*> queue;
  std::vector<std::thread> workers;
  size_t idle = 0;
  bool stopping = false;
};

// Never destroyed: a program that ends without stopping the workers must
// not destroy threads that are still joinable.
Pool& ThePool() {
  static Pool& pool = *new Pool;
  return pool;
}

void Finish(void* context) {
  auto* lookup = static_cast<ZnLookup*>(context);
  lookup->done = true;
  if (!lookup->abandoned && lookup->completion) lookup->completion(*lookup);
  if (lookup->abandoned || !lookup->waited_for) delete lookup;
}

void Answer(ZnLookup* lookup) {
  // Queued on the immediate queue, the answer reaches the main thread
  // from any of its waits.
  if (!ZnNotifyPush(&Finish, lookup, false, false)) {
    // Refused (the queue is finishing): nobody will take the answer.
    delete lookup;
  }
}

void Resolve(ZnLookup* lookup) {
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(lookup->host.c_str(), nullptr, &hints, &list) == 0) {
    for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
      if (entry->ai_family != AF_INET) continue;
      lookup->addresses.push_back(reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr);
    }
    lookup->success = !lookup->addresses.empty();
    freeaddrinfo(list);
  }
}

void Work(Pool* pool) {
  std::unique_lock<std::mutex> hold(pool->lock);
  for (;;) {
    while (pool->queue.empty() && !pool->stopping) {
      pool->idle += 1;
      pool->wake.wait(hold);
      pool->idle -= 1;
    }
    if (pool->queue.empty()) return;
    ZnLookup* lookup = pool->queue.front();
    pool->queue.pop_front();
    hold.unlock();
    Resolve(lookup);
    Answer(lookup);
    ZnNotifyReleaseSource();
    hold.lock();
  }
}

}  // namespace

bool ZnResolverStart(ZnLookup* lookup) {
  in_addr numeric;
  if (inet_pton(AF_INET, lookup->host.c_str(), &numeric) == 1) {
    lookup->success = true;
    lookup->addresses.push_back(numeric);
    if (ZnNotifyPush(&Finish, lookup, false, false)) return true;
    delete lookup;
    return false;
  }
  Pool& pool = ThePool();
  ZnNotifyRetainSource();
  std::lock_guard<std::mutex> guard(pool.lock);
  try {
    pool.queue.push_back(lookup);
    if (pool.idle == 0 && pool.workers.size() < kMostWorkers) pool.workers.emplace_back(Work, &pool);
  } catch (...) {
    if (!pool.queue.empty() && pool.queue.back() == lookup) pool.queue.pop_back();
    ZnNotifyReleaseSource();
    delete lookup;
    return false;
  }
  pool.wake.notify_one();
  return true;
}

bool ZnResolverWait(ZnLookup* lookup, bool* r_success, std::vector<in_addr>* r_addresses) {
  lookup->waited_for = true;
  while (!lookup->done) {
    // The main loop's work goes on; a quit gives the wait up.
    double step = 0.25;
    bool quitting = Znscreen != nullptr ? Znscreen->Wait(step, true, true) : ZnSWait(step);
    if ((quitting || Zninterrupt) && !lookup->done) {
      lookup->abandoned = true;
      return false;
    }
  }
  *r_success = lookup->success;
  *r_addresses = lookup->addresses;
  delete lookup;
  return true;
}

void ZnResolverStop() {
  Pool& pool = ThePool();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.stopping = true;
    workers.swap(pool.workers);
  }
  pool.wake.notify_all();
  for (std::thread& worker : workers) worker.join();
  std::lock_guard<std::mutex> guard(pool.lock);
  pool.stopping = false;
}

bool ZnResolveHostBlocking(const std::string& host, in_addr* r_address) {
  auto* lookup = new ZnLookup;
  lookup->host = host;
  if (!ZnResolverStart(lookup)) return false;
  bool success = false;
  std::vector<in_addr> addresses;
  if (!ZnResolverWait(lookup, &success, &addresses) || !success || addresses.empty()) return false;
  *r_address = addresses.front();
  return true;
}
