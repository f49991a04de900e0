/*
 * Lists the contacts table, with an optional leading row for the user's own account that no
 * contact record backs. The setters store their value and rerun setupDbPageModel(), which first
 * settles the leading row and then builds the order and condition for the page model. Row numbers
 * seen by views include the leading row, so data() subtracts leadingRows() before asking for a
 * record and leaves the own row to myContactData().
 */
#include "models/ContactListModel.h"

#include "attachments/avatars/AvatarStorage.h"
#include "format/Format.h"
#include "models/ModelValues.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/contact.qpb.h"

using dwel::persistor::Condition;
using dwel::persistor::DbPageModel;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

ContactListModel::ContactListModel(QObject *parent) : BaseListModel(parent)
{
    // The own row's name is translated when read, so a language change has to be announced for row
    // 0; the other names come from the database and stay as they are.
    connect(Format::instance(), &Format::retranslated, this, [this] {
        if (leadingRows() > 0)
            emit dataChanged(index(0), index(0), {NameRole});
    });
}

void ContactListModel::environmentSet()
{
    // A repeated call does not connect a second time, so one new image gives one notification.
    if (AvatarStorage *avatars = environment()->modelAvatarStorage())
        connect(avatars, &AvatarStorage::imageChanged, this, &ContactListModel::onAvatarChanged,
                Qt::UniqueConnection);
}

int ContactListModel::rowCount(const QModelIndex &) const
{
    return windowRowCount() + leadingRows();
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    return {
        {ContactIdRole, "contactId"}, {PkHashRole, "pkHash"},     {NameRole, "name"},
        {ColorRole, "color"},         {LastSeenRole, "lastSeen"}, {AvatarUrlRole, "avatarUrl"},
        {PinPassRole, "pinPass"},     {HiddenRole, "hidden"},
    };
}

QVariant ContactListModel::myContactData(int role) const
{
    // Text, as every other row's key hash (a byte array would reach QML as an ArrayBuffer).
    const QString own
        = environment() ? QString::fromLatin1(environment()->ownKeyHash(false)) : QString();
    switch (role) {
    case PkHashRole:
        return own;
    case NameRole:
        //% "My contact"
        return qtTrId("Defaults.MyContactName");
    case ColorRole:
        return ModelValues::avatarColorIndex(own);
    case AvatarUrlRole:
        return QStringLiteral("image://avatar/") + own;
    case PinPassRole:
    case HiddenRole:
        return {};
    // ContactIdRole and LastSeenRole land here and give false, so the own row has no usable id or
    // time.
    default:
        // Qt's own roles keep their types (a view asking for a size hint gets no bool).
        return role >= Qt::UserRole ? QVariant(false) : QVariant();
    }
}

QVariant ContactListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    if (index.row() < leadingRows())
        return myContactData(role);
    // With one leading row, view row 3 reads record 2; without it, record 3.
    const auto contact
        = QProtobufPersistObject::cast<Proto::Contact>(recordAt(index.row() - leadingRows()));
    if (!contact)
        return {};
    switch (role) {
    case ContactIdRole:
        return contact->contactId();
    case PkHashRole:
        return contact->pkHash();
    case NameRole:
        return contact->name();
    case ColorRole:
        return ModelValues::avatarColorIndex(contact->pkHash());
    case LastSeenRole:
        return ModelValues::utcTime(contact->lastSeen());
    case AvatarUrlRole:
        return ModelValues::privateAvatarUrl(contact->pkHash());
    case PinPassRole:
        return contact->pinPass();
    case HiddenRole:
        return contact->hidden();
    default:
        return {};
    }
}

void ContactListModel::setShowMyContact(bool show)
{
    if (show == m_showMyContact)
        return;
    m_showMyContact = show;
    setupDbPageModel();
    emit showMyContactChanged(show);
}

void ContactListModel::setNameFilter(const QString &nameFilter)
{
    if (nameFilter == m_nameFilter)
        return;
    m_nameFilter = nameFilter;
    setupDbPageModel();
    emit nameFilterChanged();
}

void ContactListModel::setExcludeContacts(const QVariantList &contacts)
{
    if (contacts == m_excludeContacts)
        return;
    m_excludeContacts = contacts;
    setupDbPageModel();
    emit excludeContactsChanged();
}

void ContactListModel::setSortOrder(SortOrder order)
{
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    setupDbPageModel();
    emit sortOrderChanged(order);
}

void ContactListModel::setShowHidden(bool showHidden)
{
    if (showHidden == m_showHidden)
        return;
    m_showHidden = showHidden;
    setupDbPageModel();
    emit showHiddenChanged();
}

void ContactListModel::applyMyContactRow()
{
    // An unchanged row needs no reset, which would make views drop their selection and position
    // each time a filter changes.
    if (wantsMyContact() == m_myContactShown)
        return;
    // A leading row moves every contact by one, so the whole model is reset, and the flag changes
    // between begin and end, where views expect the rows to differ.
    beginResetModel();
    m_myContactShown = wantsMyContact();
    endResetModel();
    emit rowCountChanged();
}

void ContactListModel::setupDbPageModel()
{
    // Comes before the test for a page model, so the own row is settled even while there is no
    // database to list.
    applyMyContactRow();
    DbPageModel *model = dbPageModel();
    if (!model)
        return;
    BaseListModel::setupDbPageModel();
    const auto desc = OrderedColumn::Desc;
    // Descending puts hidden contacts first where both kinds are listed. The contactId closes both
    // orders and settles ties, so two contacts of the same name keep their places between page
    // reads.
    const OrderedColumn hidden(QStringLiteral("hidden"), desc);
    const OrderedColumn contactId(QStringLiteral("contactId"), desc);
    if (m_sortOrder == ByName)
        model->setOrderedColumns({hidden, OrderedColumn(QStringLiteral("name")), contactId});
    else if (m_sortOrder == ByActivityTime)
        model->setOrderedColumns(
            {hidden, OrderedColumn(QStringLiteral("lastSeen"), desc), contactId});
    model->setRangeSize(kRangeSize);

    Condition exclusion;
    if (!m_excludeContacts.isEmpty()) {
        QList<QString> hashes;
        for (const QVariant &hash : m_excludeContacts)
            hashes.append(hash.toString());
        exclusion = ModelValues::notIn("pkHash", hashes);
    }
    Condition name;
    if (!m_nameFilter.isEmpty())
        name = persistor()->makeMatchCondition(m_nameFilter, {QStringLiteral("name")});
    // Matches one kind only: with showHidden on, hidden contacts alone.
    const Condition shown = ModelValues::equal("hidden", m_showHidden);
    const Condition rules = ModelValues::allOf({exclusion, name});
    // Without exclusions and a name filter there is nothing to combine, and the hidden test stands
    // alone. Otherwise, with showHidden off, excluding one key and searching for "jo" lists the
    // contacts that match "jo", have another key and are not hidden; with it on, a contact passes
    // by meeting the rules or by being hidden.
    if (!rules.isValid())
        m_condition = shown;
    else
        m_condition = m_showHidden ? ModelValues::anyOf({rules, shown})
                                   : ModelValues::allOf({rules, shown});
    model->getRows(m_condition, QVariant(), false);
}

void ContactListModel::onAvatarChanged(const QString &id)
{
    // Walks the rows as views number them, the own row included, so index() needs no offset and
    // the own avatar is found in the same way.
    for (int row = 0; row < rowCount(); ++row) {
        if (data(index(row, 0), PkHashRole).toString() == id) {
            const QModelIndex changed = index(row, 0);
            emit dataChanged(changed, changed, {AvatarUrlRole});
            return;
        }
    }
}
