/*
 * Keeps the entries in a vector in first-seen order and a hash index from name to position; every
 * change keeps the two in step.
 */
#include "base/books_dict.h"

namespace tv {

void BooksDict::set(const std::string& name, BookEntry entry) {
  auto it = index_.find(name);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(entry);
    return;
  }
  // The index gets entries_.size() before the push, which is the new entry's position.
  index_.emplace(name, entries_.size());
  entries_.emplace_back(name, std::move(entry));
}

std::optional<std::string> BooksDict::exec_path(const std::string& name) const {
  auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  return entries_[it->second].second.exec_path;
}

bool BooksDict::remove(const std::string& name) {
  auto it = index_.find(name);
  if (it == index_.end()) return false;
  const std::size_t pos = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
  // Example: removing b from [a,b,c] moves c's index from 2 to 1; every later entry shifts down
  // one.
  for (auto& [other, index] : index_) {
    if (index > pos) --index;
  }
  return true;
}

std::vector<std::string> BooksDict::names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_)
    out.push_back(e.first);
  return out;
}

}  // namespace tv
