#pragma once
// The sources a project file lists, read and parsed on a thread of their own while the build's thread is
// still starting up (finding Java, reading the class library). Loading a source then takes its parsed
// document instead of opening and parsing the file itself: that was the larger part of loading a large
// project, and none of it depends on anything the build's thread does.
//
// Only what the thread read cleanly is handed out, and only for the very path it read; anything else (a
// file it failed on, did not reach, or that the project names differently) is read by the loader as
// before, so messages and results are those of a load without it.
#include <string>

#include <pugixml.hpp>

namespace zantro {

// Starts reading the sources listed by the project file at `projectPath` (as the project will load
// it), in the order listed. Does nothing while a read-ahead runs, or when the system gives no thread.
void startSourceReadAhead(const std::string& projectPath);

// When the read-ahead read the file at `path` cleanly, moves its document into `document` and answers
// true; waits while the thread is reading that very file. False, with `document` untouched, otherwise
// (also when no read-ahead runs): the caller reads the file itself.
bool takeReadAheadSource(const std::string& path, pugi::xml_document& document);

// Ends the read-ahead: stops its thread after the file in hand, waits for it and drops the documents
// nobody took.
void stopSourceReadAhead();

// Ends the read-ahead when it goes out of scope.
class SourceReadAheadScope {
 public:
  explicit SourceReadAheadScope(const std::string& projectPath) { startSourceReadAhead(projectPath); }
  ~SourceReadAheadScope() { stopSourceReadAhead(); }
  SourceReadAheadScope(const SourceReadAheadScope&) = delete;
  SourceReadAheadScope& operator=(const SourceReadAheadScope&) = delete;
};

}  // namespace zantro
