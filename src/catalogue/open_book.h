#pragma once
// The book list window: built once, hidden, by the application object, and shown
// again (and rebuilt) at each opening. It holds the catalogue map that the loader
// fills, starts the chosen book, and makes the add/delete window's edits.
#include <optional>
#include <string>

#include "base/books_dict.h"
#include "catalogue/open_book_host.h"
#include "core/logic/txe.h"
#include "tk/widget.h"

namespace tv::catalogue {

class OpenBook {
 public:
  // `books_dict` is the catalogue map that the loader fills.
  OpenBook(tk::Interp& interp, BooksDict& books_dict, OpenBookHost& host);
  ~OpenBook();
  OpenBook(const OpenBook&) = delete;
  OpenBook& operator=(const OpenBook&) = delete;

  // Shows the window in front with the focus (from a 0 ms timer, so it appears with
  // the content built here), reloads config.ini without a box and rebuilds the labels
  // and rows.
  void open_book_main_window();
  // The list's selection changed: shows the selected name in the selection label.
  void show_selected();
  // The open button.
  void do_open_book();
  // The short notice, then the start of `selected_book_name`'s executable.
  void start_open_book();
  // The close button: hides the window, keeping everything in it. Refused while a
  // modal box of this window is open, as for any other click outside that box.
  void safe_close();

  // Starts `exec_path` as a whole command line, without waiting; a failure is
  // reported on the console and in an error box.
  void execute_book(const std::string& exec_path);
  // Removes the name from books_dict and its book lines from config.ini; false
  // when the name was not in the map.
  bool del_book(const std::string& book_name);
  // Appends a book line to config.ini; false when the name or path is empty or holds
  // a character the line cannot carry (that case with a warning box, which belongs to
  // `box_owner`, the window that asked; the root window when empty).
  bool add_book(const std::string& book_name, const std::string& book_path,
                const std::string& box_owner = "");

  tk::Widget window;  // the top-level window itself
  core::Textures textures;
  core::Themes themes;
  BooksDict& books_dict;
  bool no_book_available = false;
  std::optional<std::string> selected_book_name;
  tk::Widget listbox_frame;
  tk::Widget listbox;
  tk::Widget scrollbar_frame;
  tk::Widget scrollbar;
  tk::Widget btn_and_info_frame;
  tk::Widget now_selected_message;
  tk::Widget length_of_books_info;
  tk::Widget btn;

 private:
  void build_widgets();
  // The opening's timer: shows the window, lifts it above the others and focuses it.
  void bring_forward();

  OpenBookHost& host_;
  // The name on the one selected row, if exactly one row is selected and its name is
  // still catalogued. The row's own text is used, not its position: the map may have
  // changed since the rows were built, and a press must start the book it shows.
  std::optional<std::string> selected_row_name() const;

  std::string show_window_command_;
  std::string show_selected_command_;
  std::string do_open_book_command_;
  std::string pending_deiconify_;  // id of the 0 ms timer of the latest opening
};

}  // namespace tv::catalogue
