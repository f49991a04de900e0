#include "models/MultiSelectListViewController.h"

MultiSelectListViewController::MultiSelectListViewController(QObject *parent) : QObject(parent) { }

int MultiSelectListViewController::checkedCount() const
{
    return int(m_checkedIndexes.size());
}

void MultiSelectListViewController::checkedChanged(const QVariant &index, bool checked,
                                                   const QVariantMap &data)
{
    const int position = indexOf(index);
    if (checked) {
        if (position < 0) {
            m_checkedIndexes.append(index);
            m_checkedData.append(QVariant(data));
        }
    } else {
        if (position < 0)
            return;
        m_checkedIndexes.removeAt(position);
        m_checkedData.removeAt(position);
    }
    emit checkedCountChanged(checkedCount());
}

bool MultiSelectListViewController::isChecked(const QVariant &index) const
{
    return indexOf(index) >= 0;
}

int MultiSelectListViewController::indexOf(const QVariant &index) const
{
    return int(m_checkedIndexes.indexOf(index));
}

QVariantList MultiSelectListViewController::checkedIndexes() const
{
    return m_checkedIndexes;
}

QVariantList MultiSelectListViewController::checkedData() const
{
    return m_checkedData;
}

void MultiSelectListViewController::clearCheckedIndexes()
{
    m_checkedIndexes.clear();
    m_checkedData.clear();
    emit checkedCountChanged(0);
}
