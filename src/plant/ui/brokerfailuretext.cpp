/*
 * Turns a broker failure, or a reason the link cannot be set up, into a sentence in the operator's
 * language. Each kind picks one text from WindowTexts. For some kinds the failure's detail fills
 * the text's placeholder.
 */
#include "plant/ui/brokerfailuretext.h"

#include "settings/ui/windowtexts.h"

QString brokerFailureText(const BrokerFailure &f, const WindowTexts &texts) {
    using Kind = BrokerFailure::Kind;
    // There is no default, so an unlisted value leaves the switch and gets the generic text below.
    switch (f.kind) {
    case Kind::Closed:
        return texts.text(lang::Planta_falhaFechada);
    case Kind::NoAnswer:
        return texts.text(lang::Planta_falhaSemResposta);
    case Kind::ConnectionRefused:
        return texts.text(lang::Planta_falhaRecusada);
    case Kind::Unreachable:
        return texts.text(lang::Planta_falhaInalcancavel);
    case Kind::NameUnknown:
        // QString::arg fills the lowest-numbered %n placeholder in the translated text with the
        // detail.
        return texts.text(lang::Planta_falhaNome).arg(f.detail);
    case Kind::CredentialsRefused:
        return texts.text(lang::Planta_falhaSenha);
    case Kind::ClientRefused:
        return texts.text(lang::Planta_falhaCliente).arg(f.detail);
    case Kind::TlsUntrusted:
        return texts.text(lang::Planta_falhaTlsConfianca);
    case Kind::TlsNameMismatch:
        return texts.text(lang::Planta_falhaTlsNome).arg(f.detail);
    case Kind::TlsHandshake:
        return texts.text(lang::Planta_falhaTlsRecusa);
    case Kind::Unexpected:
        return texts.text(lang::Planta_falhaInesperado);
    // Other shares the fallback text with any value the switch does not list.
    case Kind::Other:
        break;
    }
    // The client library's own words: the one case without a text of ours.
    return texts.text(lang::Planta_falhaOutra).arg(f.detail);
}

QString plantSetupFaultText(PlantSetupFault fault, const WindowTexts &texts) {
    // ClientNotCreated, and any value not listed, fall through to the generic client text.
    switch (fault) {
    case PlantSetupFault::NotAnAddress:
        return texts.text(lang::Planta_erroEndereco);
    case PlantSetupFault::WrongScheme:
        return texts.text(lang::Planta_erroEsquema);
    case PlantSetupFault::CredentialsInAddress:
        return texts.text(lang::Planta_erroCredenciais);
    case PlantSetupFault::PathInAddress:
        return texts.text(lang::Planta_erroCaminho);
    case PlantSetupFault::PortOutOfRange:
        return texts.text(lang::Planta_erroPorta);
    case PlantSetupFault::BadPrefix:
        return texts.text(lang::Planta_erroPrefixo);
    case PlantSetupFault::NoCaFile:
        return texts.text(lang::Planta_erroCa);
    case PlantSetupFault::BadCaFile:
        return texts.text(lang::Planta_erroCaInvalido);
    case PlantSetupFault::BadStatusTopic:
        return texts.text(lang::Planta_erroStatus);
    case PlantSetupFault::ClientNotCreated:
        break;
    }
    return texts.text(lang::Planta_erroCliente);
}
