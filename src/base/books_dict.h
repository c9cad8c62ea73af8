#pragma once
// The catalogue as the book list window sees it: one entry per name, in the order in
// which names first appeared. A later line with the same name replaces the path but
// keeps the first place, so the list does not jump around when a user edits a path.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tv {

struct BookEntry {
  std::optional<std::string> exec_path;
};

class BooksDict {
 public:
  // A new name goes at the end; a known name gets the new entry in its old place.
  void set(const std::string& name, BookEntry entry);

  // No value when the name is unknown or its entry has no path.
  std::optional<std::string> exec_path(const std::string& name) const;

  // Tells whether the name was there.
  bool remove(const std::string& name);

  bool contains(const std::string& name) const { return index_.count(name) != 0; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& name_at(std::size_t n) const { return entries_.at(n).first; }
  std::vector<std::string> names() const;
  const std::vector<std::pair<std::string, BookEntry>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, BookEntry>> entries_;
  std::unordered_map<std::string, std::size_t> index_;  // name -> position in entries_
};

}  // namespace tv
