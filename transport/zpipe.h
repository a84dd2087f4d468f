#pragma once
// A hidden child process whose standard input, output and error are pipes: the owner writes to its
// input and, by calling Push, receives its output line by line (lines end with CR LF). The command line
// is split by splitCommandLine; its first argument is the program. Errors arrive only as `Error`.
#include <QObject>
#include <QString>

#include "transport/process.h"

namespace zantro {

class zPipe : public QObject {
  Q_OBJECT

 public:
  explicit zPipe(QObject* parent = nullptr);
  // Ends the child (closePipe).
  ~zPipe() override;

  // The command line of the last createDIPipe; the default name for killSameProcess.
  QString Filename() const { return filename_; }
  void setFilename(const QString& filename) { filename_ = filename; }
  // Kills every process of this user whose executable has exactly the base name of the program of
  // sFilename (Filename when empty).
  void killSameProcess(const QString& sFilename = {});
  // True while the pipes are open.
  bool isConnected() const;
  // Ends an earlier child, then starts sExeName with all three standard handles piped; false (and
  // `Error`) when a pipe or the process cannot be made.
  bool createDIPipe(const QString& sExeName);
  // Ends the child and closes every pipe.
  void closePipe();
  // Reads what the child wrote and emits `Receive` for every complete line; an unfinished last line is
  // kept for the next call and is delivered on its own once the child has ended.
  void Push();
  // What the output pipe holds now ("?" removed); "" when nothing. Finding the child ended with nothing
  // left to read emits `Error` and closes the pipes.
  QString readPipe();
  // Writes the text to the child's input; true when at least one byte was taken.
  bool writePipe(const QString& sOut);

 signals:
  // One line of output, without its CR LF.
  void Receive(const QString& sData);
  // An error text.
  void Error(const QString& sData);

 private:
  QString filename_;
  QString pending_;
  transport::SpawnedProcess process_;
  int inputWrite_ = -1;
  int outputRead_ = -1;
  int errorRead_ = -1;
};

}  // namespace zantro
