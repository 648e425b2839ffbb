#pragma once

#include "platform/report/report.h"

// The default page of the module's reports: A4 portrait, the company's logo and the title at
// the top of every page, the footer with the emission time and the page number.
class TF_Relatorio_Default5 : public kardo::report::Report {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* parent = nullptr);

    kardo::report::Band* QRBand2;  // page header
    kardo::report::ImageElement* QRImage1;
    kardo::report::Label* QRLabel1;
    kardo::report::Shape* QRShape2;
    kardo::report::Band* QRBand4;  // page footer
    kardo::report::Shape* ShapeRodape;
    kardo::report::Label* QRLabel4;
    kardo::report::Label* QRLabel5;
    kardo::report::SystemData* QRSysData1;
    kardo::report::Label* QRLabel6;
    kardo::report::SystemData* QRSysData2;

    // The logo is read once per report, even when that fails.
    void CarregaLogotipo();
    bool logotipoLido() const { return logoTag_ != 0; }

private:
    int logoTag_ = 0;
};
