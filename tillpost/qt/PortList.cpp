#include "tillpost/qt/PortList.h"

#include <QComboBox>

void FillPortList(QComboBox* box, bool reset, const std::vector<int>& ports)
{
    if (reset)
        box->clear();
    for (int port : ports)
        box->addItem(QString("COM%1").arg(port), port);
}
