// The directory list's model: the folders of the system as a tree whose items keep their
// paths as the system's bytes (DirectoryTree), so that a folder whose name is not UTF-8 is
// shown (with U+FFFD where a byte does not decode), can be chosen, and gives its true path.
// Folders are read when the view first opens them, and again each time it opens them later,
// beside the window (SubfolderReader): the view goes on answering while a share is slow or
// gone, the folder's name is greyed while it is read, and its rows come when the read ends.
// Walking to a path (IndexOfPath) still reads the folders on the way here and now.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>
#include <optional>
#include <string>

#include "directory_tree.h"
#include "subfolder_reader.h"

namespace ledgerly {

class DirectoryTreeModel : public QAbstractItemModel, private DirectoryTree::Listener {
  Q_OBJECT
 public:
  explicit DirectoryTreeModel(ReadSubdirectories read, QObject* parent = nullptr);

  // The item of the directory at the absolute `path`, reading the folders on the way;
  // invalid when some part of it is no directory.
  QModelIndex IndexOfPath(const std::string& path);
  // The path of `index` as bytes; empty for the invalid index.
  std::string PathOf(const QModelIndex& index) const;
  // Reads the folder of `index` again, unless the view has just read it for the first time.
  void RefreshOpened(const QModelIndex& index);
  // A read of the folder of `index` has begun and not ended yet.
  bool Reading(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  QModelIndex IndexOfNode(DirectoryTree::NodeId id) const;
  void StartRead(DirectoryTree::NodeId id);
  // On the window's thread, after the reader's wake-up.
  void ApplyReads();
  static DirectoryTree::NodeId NodeOf(const QModelIndex& index) {
    return static_cast<DirectoryTree::NodeId>(index.internalId());
  }

  // DirectoryTree::Listener
  void BeginInsertRows(DirectoryTree::NodeId parent, int first, int last) override;
  void EndInsertRows() override;
  void BeginRemoveRows(DirectoryTree::NodeId parent, int first, int last) override;
  void EndRemoveRows() override;

  DirectoryTree tree_;
  std::unique_ptr<SubfolderReader> reader_;
  QIcon folder_icon_;
  // The folder the view read on opening it, so that the same opening reads it only once.
  std::optional<DirectoryTree::NodeId> just_read_;
};

}  // namespace ledgerly
