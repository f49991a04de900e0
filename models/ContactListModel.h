#pragma once

#include "models/BaseListModel.h"

#include <QVariantList>

// The contacts: filtered by name (full-text index), without the excluded key hashes, hidden ones
// only on request, by name or last activity. With showMyContact and no search, row 0 stands for
// the user's own contact (named in the interface language, announced again after a switch) and
// record r is row r + 1; the window's row notifications are shifted to match. GUI thread only.
class ContactListModel : public BaseListModel
{
    Q_OBJECT
    Q_PROPERTY(
        bool showMyContact READ showMyContact WRITE setShowMyContact NOTIFY showMyContactChanged)
    Q_PROPERTY(QString nameFilter READ nameFilter WRITE setNameFilter NOTIFY nameFilterChanged)
    Q_PROPERTY(QVariantList excludeContacts READ excludeContacts WRITE setExcludeContacts NOTIFY
                   excludeContactsChanged)
    Q_PROPERTY(SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden NOTIFY showHiddenChanged)

public:
    enum SortOrder { ByName = 0, ByActivityTime = 1 };
    Q_ENUM(SortOrder)

    enum Roles {
        ContactIdRole = Qt::UserRole,
        PkHashRole,
        NameRole,
        ColorRole,
        LastSeenRole,
        AvatarUrlRole,
        PinPassRole,
        HiddenRole,
    };
    Q_ENUM(Roles)

    explicit ContactListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool showMyContact() const { return m_showMyContact; }
    void setShowMyContact(bool show);
    QString nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString &nameFilter);
    QVariantList excludeContacts() const { return m_excludeContacts; }
    void setExcludeContacts(const QVariantList &contacts);
    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);
    bool showHidden() const { return m_showHidden; }
    void setShowHidden(bool showHidden);

public slots:
    void onAvatarChanged(const QString &id);

signals:
    void showMyContactChanged(bool showMyContact);
    void nameFilterChanged();
    void excludeContactsChanged();
    void sortOrderChanged(ContactListModel::SortOrder sortOrder);
    void showHiddenChanged();

protected:
    dwel::persistor::Condition filter() const override { return m_condition; }
    void setupDbPageModel() override;
    void environmentSet() override;
    int leadingRows() const override { return m_myContactShown ? 1 : 0; }

private:
    bool wantsMyContact() const { return m_showMyContact && m_nameFilter.isEmpty(); }
    // Switches the own row on or off as one reset, when the query does not reload.
    void applyMyContactRow();
    QVariant myContactData(int role) const;

    bool m_showMyContact = false;
    bool m_myContactShown = false;
    QString m_nameFilter;
    QVariantList m_excludeContacts;
    SortOrder m_sortOrder = ByActivityTime;
    bool m_showHidden = false;
    dwel::persistor::Condition m_condition;
};
