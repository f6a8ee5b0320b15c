/*
 * Adapts DirectoryTree to Qt's item model. Each index carries its node id as its internal id, and
 * the tree's Listener calls become the model's begin/end insert and remove notifications. Reads
 * run on SubfolderReader, whose wake-up queues ApplyReads onto the window's thread; there each
 * result goes to the tree and the item is repainted. A node's name uses the disabled text brush
 * while it is read, and just_read_ lets fetchMore and the RefreshOpened of the same opening share
 * one read.
 */
#include "directory_tree_model.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QPalette>
#include <utility>

#include "qt_text.h"

namespace ledgerly {

DirectoryTreeModel::DirectoryTreeModel(ReadSubdirectories read, QObject* parent)
    : QAbstractItemModel(parent),
      tree_(read),
      folder_icon_(QFileIconProvider().icon(QAbstractFileIconProvider::Folder)) {
  // The tree reports row changes through this listener, so the view hears of every insert and
  // removal.
  tree_.SetListener(this);
  // Queued to the window's thread; dropped by Qt if the model is gone by then.
  reader_ = std::make_unique<SubfolderReader>(std::move(read), [this] {
    QMetaObject::invokeMethod(this, [this] { ApplyReads(); }, Qt::QueuedConnection);
  });
}

QModelIndex DirectoryTreeModel::IndexOfPath(const std::string& path) {
  const std::optional<DirectoryTree::NodeId> node = tree_.Find(path);
  return node ? IndexOfNode(*node) : QModelIndex();
}

std::string DirectoryTreeModel::PathOf(const QModelIndex& index) const {
  return index.isValid() ? tree_.Path(NodeOf(index)) : std::string();
}

void DirectoryTreeModel::RefreshOpened(const QModelIndex& index) {
  if (!index.isValid()) return;
  const DirectoryTree::NodeId node = NodeOf(index);
  // exchange clears just_read_ either way, so only the opening that followed fetchMore is skipped;
  // a later opening of the same node reads it again.
  if (std::exchange(just_read_, std::nullopt) == node) return;
  StartRead(node);
}

bool DirectoryTreeModel::Reading(const QModelIndex& index) const {
  return index.isValid() && tree_.Reading(NodeOf(index));
}

void DirectoryTreeModel::StartRead(DirectoryTree::NodeId id) {
  std::optional<DirectoryTree::PendingRead> read = tree_.BeginRead(id);
  // When BeginRead gives nothing, no read starts and the name is not greyed.
  if (!read) return;
  const QModelIndex index = IndexOfNode(id);
  // Tells the view to ask data() again, which now gives the greyed brush, before the read starts.
  emit dataChanged(index, index, {Qt::ForegroundRole});
  reader_->Start(std::move(*read));
}

void DirectoryTreeModel::ApplyReads() {
  for (SubfolderReader::Result& result : reader_->TakeResults()) {
    const DirectoryTree::NodeId id = result.read.node;
    // A result the tree does not apply changes nothing on screen.
    if (!tree_.ApplyRead(result.read, std::move(result.names))) continue;
    // The name is no longer greyed, and a folder found to hold none loses its mark.
    const QModelIndex index = IndexOfNode(id);
    emit dataChanged(index, index);
  }
}

QModelIndex DirectoryTreeModel::IndexOfNode(DirectoryTree::NodeId id) const {
  // NodeOf casts the internal id back to the node.
  return createIndex(tree_.Row(id), 0, static_cast<quintptr>(id));
}

QModelIndex DirectoryTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // The one item at the top is "/".
  if (!parent.isValid()) return row == 0 ? IndexOfNode(DirectoryTree::kRoot) : QModelIndex();
  const auto& children = tree_.Children(NodeOf(parent));
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, static_cast<quintptr>(children[row]));
}

QModelIndex DirectoryTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const std::optional<DirectoryTree::NodeId> up = tree_.Parent(NodeOf(child));
  return up ? IndexOfNode(*up) : QModelIndex();
}

int DirectoryTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return 1;
  if (parent.column() != 0) return 0;
  return static_cast<int>(tree_.Children(NodeOf(parent)).size());
}

int DirectoryTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant DirectoryTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return ToQString(tree_.ShownName(NodeOf(index)));
  if (role == Qt::DecorationRole) return folder_icon_;
  if (role == Qt::ForegroundRole && tree_.Reading(NodeOf(index))) {
    return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
  }
  return {};
}

bool DirectoryTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return true;
  // A folder not read yet may hold others; reading every folder shown to find out would
  // cost a read of each.
  const DirectoryTree::NodeId node = NodeOf(parent);
  // An unread folder shows an expander; once read with no subfolders, it shows none.
  return !tree_.ChildrenRead(node) || !tree_.Children(node).empty();
}

bool DirectoryTreeModel::canFetchMore(const QModelIndex& parent) const {
  // A node already being read is not fetched again, so repeated calls during a slow read start a
  // single read.
  return parent.isValid() && !tree_.ChildrenRead(NodeOf(parent)) &&
         !tree_.Reading(NodeOf(parent));
}

void DirectoryTreeModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  just_read_ = NodeOf(parent);
  StartRead(NodeOf(parent));
}

void DirectoryTreeModel::BeginInsertRows(DirectoryTree::NodeId parent, int first, int last) {
  // The parent's index comes from its node, so the new rows land under the right item.
  beginInsertRows(IndexOfNode(parent), first, last);
}

void DirectoryTreeModel::EndInsertRows() { endInsertRows(); }

void DirectoryTreeModel::BeginRemoveRows(DirectoryTree::NodeId parent, int first, int last) {
  beginRemoveRows(IndexOfNode(parent), first, last);
}

void DirectoryTreeModel::EndRemoveRows() { endRemoveRows(); }

}  // namespace ledgerly
