<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>フォーマルメール</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>ビジネスレター形式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>カジュアルチャット</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>くだけた口語調</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>箇条書きメモ</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>要点を箇条書きに</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI コーディングアシスタントへの指示</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>英語に翻訳</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然で流暢な英訳</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>ブランド / 製品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>顧客 / 取引先</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技術 / 専門</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>プロジェクト</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>録音中…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>入力中…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>処理中…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>エラー：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>サイレント入力</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>開く </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>終了 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ ショートカット一時無効：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>、対処する</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ ショートカット一時無効：「</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>」がセキュア入力を占有しています。終了してから再試行してください</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ ショートカット一時無効：バックグラウンドのアプリがセキュア入力を占有しています。ブラウザを終了してから再試行してください</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>録音に必要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>ショートカットと文字入力に必要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>画面収録</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>画面コンテキストに必要</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>一部の権限が許可されていません</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>設定を開く</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>過去1年間で %1 文字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>使用なし</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>未ログイン</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>ログイン済み</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo ユーザー</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>ログイン状態を管理します</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 をダウンロード中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新しいバージョンをダウンロード中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 再起動して v%1 にアップデート</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 再起動してアップデートを完了</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>再起動中…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>アップデートを確認中…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>アップデートの準備ができました</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 の準備ができました。再起動するとアップデートが完了します。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>インストールが完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>アップデートをダウンロード中</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>アップデートを準備中…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 をインストールする準備ができました。再起動すると完了します。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 は最新のバージョンです。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>アップデートを確認できません</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>アップデートを完了できません</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新しいバージョン v%1 の準備ができました</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新しいバージョンの準備ができました</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>ダウンロード後、コンピュータから離れている間に自動で再起動します</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>再起動するとアップデートが完了します（数秒で終わります）</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>新しいバージョンがあります</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>アップデートを準備中⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新しいバージョンの準備ができました。再起動するとアップデートが完了します</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>バージョン %1 はサポートが終了しました。Murvo Voice を引き続き使うには %2 にアップデートしてください。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>ユーザー</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>ログイン / 登録</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>ホットキー保護</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>セキュア入力の警告</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>通知設定</translation>
    </message>
    <message>
        <source>其他 App（如 1Password）佔用安全鍵盤輸入導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在 menu bar 顯示紅點警示。</source>
        <translation>他のアプリ（1Password など）がセキュアキーボード入力を占有してショートカットが一時的に効かなくなると、Murvo Voice がすぐに通知し、メニューバーに赤い点を表示します。</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：通知設定中將 Murvo Voice 的提示樣式改為「持續」</source>
        <translation>警告を手動で閉じるまで表示するには：通知設定で Murvo Voice の通知スタイルを「持続的」に変更してください</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>ショートカットを記録</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>1回押して開始、もう1回押して終了。押したまま話して離すと文字になります</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>記録中⋯</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>自動検出</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>許可する</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>匿名の使用データを送信</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>デフォルトでオン。起動時と1日に約1回、ランダムなデバイスコードとアプリのバージョンを </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation> に送信します。インストール数の集計にのみ使い、アカウント、使用量、口述内容は含みません。いつでもオフにできます。</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>ショートカット、マイク、音声入力の方法を調整します</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>録音中のモード切替キー</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>数字キー 1–9 と組み合わせて対応するモードへ、A キーで自動マッチングに戻ります</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>言語と入力</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>認識言語</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>音声認識とテキストの仕上げに影響します</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>音声入力に使うマイクを選びます</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>画面コンテキスト</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>録音中に画面の文字を取得し、AI が話題を理解できるようにします</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>マイク待機</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>ショートカットを押す前の音も拾い、最初の一語を逃しません</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。待命時 Menu Bar 會一直顯示橘色麥克風圖示；聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>ショートカットを押す前の音も取り込めるので、最初の一語が欠けません。待機中はメニューバーにオレンジのマイクアイコンが常に表示されます。音声はメモリに直近 1 秒だけ一時保存され、保存もアップロードもされません。Bluetooth ヘッドセットでは待機せず、音楽がモノラルの低音質になるのを防ぎます。</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>効果音</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>音声入力の開始時と終了時に効果音を鳴らします</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>音声入力中のシステム音量</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>録音カプセル</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>マイク名を常に表示</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>録音中、カプセルの上に現在のマイクを常に表示します</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>モード名を常に表示</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>録音中、カプセルの上に現在のモードを常に表示し、クリックで切り替えられます</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>ログイン後に Murvo Voice をバックグラウンドで自動起動します</translation>
    </message>
    <message>
        <source>在 Dock 顯示</source>
        <translation>Dock に表示</translation>
    </message>
    <message>
        <source>關閉時 Murvo Voice 僅顯示在選單列</source>
        <translation>オフのとき Murvo Voice はメニューバーにのみ表示されます</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>録音を履歴に保存</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>履歴で録音の再生と再認識ができます。1件あたり約 2〜3 MB</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>履歴の保存期間</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>期限を過ぎた記録と録音は起動時に自動的に削除されます</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 日</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>アクセス権</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>アクセシビリティ（テキスト挿入）</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>画面収録（画面コンテキスト）</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>修飾キーなし</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>通知がオフのため、すぐに警告を受け取れません</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>他のアプリがセキュア入力を占有してショートカットが効かなくなると、すぐに通知します</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>変更しない</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>元の音量のままにします</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>音量を下げる</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>録音中は音量を下げ、終了後に元に戻します</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>ミュート</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>録音中はミュートし、終了後に元に戻します</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>ダーク</translation>
    </message>
</context>
</TS>
