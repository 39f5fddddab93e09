// The snapshot of the page: the top document and the document of each frame of the top window.
//
// Describing a large page is slow, and a form filler reads the same page again right after changing its
// values. So each document's description is kept with a watch on its markup; as long as nothing in the
// markup, its address or its rendered label texts changed, and the program still holds that description
// (known: frame number -> description id), only the elements' values go back.
var state = programState();
var kept = state.descriptions || (state.descriptions = new WeakMap());

function stillValid(doc, entry) {
    if (entry.changed || entry.observer.takeRecords().length > 0 || entry.address !== doc.URL ||
        entry.base !== doc.baseURI)
        return false;
    return entry.texts.every(function (read) {
        return read.cell.innerText === read.text;
    });
}

function forget(doc) {
    var entry = kept.get(doc);
    if (entry) {
        entry.observer.disconnect();
        kept.delete(doc);
    }
}

function keep(doc, elements, describe) {
    var byPath = new Map();
    elements.forEach(function (element) {
        byPath.set(describe.path(element), element);
    });
    var entry = {
        id: String(Math.random()).slice(2),
        elements: elements,
        byPath: byPath,
        texts: describe.readTexts(),
        address: doc.URL,
        base: doc.baseURI,
        changed: false
    };
    // The first change is all it takes: the watch ends there, and pages that keep changing cost nothing more.
    entry.observer = new MutationObserver(function () {
        entry.changed = true;
        entry.observer.disconnect();
    });
    entry.observer.observe(doc, {subtree: true, childList: true, attributes: true, characterData: true});
    kept.set(doc, entry);
    return entry.id;
}

function valuesOf(elements) {
    return elements.map(function (el) {
        var tag = tagOf(el);
        var holdsValue = tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || tag === 'BUTTON';
        return [holdsValue ? String(el.value) : '', el.checked === true, tag === 'SELECT' ? el.selectedIndex : -1];
    });
}

function documentEntry(frame, doc) {
    if (!doc)
        return {frame: frame, readable: false};
    var entry = {frame: frame, readable: true, address: doc.URL, domain: doc.domain, title: doc.title};
    var previous = kept.get(doc);
    if (previous && known[frame] === previous.id && stillValid(doc, previous)) {
        entry.same = previous.id;
        entry.values = valuesOf(previous.elements);
        return entry;
    }
    forget(doc);
    var describe = describer(doc);
    var elements = Array.prototype.slice.call(doc.querySelectorAll(READ_SELECTOR));
    entry.forms = describe.forms.map(describe.form);
    entry.elements = elements.map(describe.element);
    entry.cells = describe.cells();
    entry.ancestors = describe.ancestors;
    entry.id = keep(doc, elements, describe);
    return entry;
}

var documents = [documentEntry(0, document)];
for (var frame = 1; frame <= window.frames.length; ++frame)
    documents.push(documentEntry(frame, documentOfFrame(frame)));
return JSON.stringify({documents: documents});
